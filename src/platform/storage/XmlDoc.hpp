#pragma once
/// Keyed XML documents: a root element whose children are named after keys and hold a text
/// each (character data, usually a CDATA section). The language files are written so.
///
/// Whitespace between elements carries nothing; the text of an entry is all of its
/// character data, joined, exactly as written inside CDATA. Every entry knows the line it
/// starts on, so that a fault in a data file can point at it.

#include <string>
#include <vector>

namespace vyra {

struct XmlEntry {
    std::string key;
    std::string text;
    int line = 0;
    /// True when the entry holds child elements (markup written outside a CDATA section).
    bool hasElements = false;
};

struct XmlKeyedDoc {
    bool ok = false;
    /// What went wrong when not ok, and the line of it (0 when it has none).
    std::string error;
    int errorLine = 0;
    std::string root;
    std::vector<XmlEntry> entries; ///< in document order
};

/// Parses UTF-8 XML source text.
XmlKeyedDoc parseKeyedXml(const std::string& source);

} // namespace vyra
