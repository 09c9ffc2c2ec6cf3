/*
 * Parses XML text with pugixml and copies the root's child elements into plain structs, so nothing
 * of the parser's tree outlives the call. A parse failure or a missing root returns early, with
 * the result still not ok and its error filled in.
 */
#include "platform/storage/XmlDoc.hpp"

#include <algorithm>

#include <pugixml.hpp>

namespace vyra {

namespace {

/// 1-based line of a byte offset in the source.
int lineOf(const std::string& source, ptrdiff_t offset)
{
    if (offset < 0) return 0;
    const auto end = source.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(source.size()));
    return 1 + static_cast<int>(std::count(source.begin(), end, '\n'));
}

} // namespace

XmlKeyedDoc parseKeyedXml(const std::string& source)
{
    XmlKeyedDoc out;
    pugi::xml_document doc;
    // Whitespace-only character data between elements is dropped by the default options.
    const pugi::xml_parse_result res =
        doc.load_buffer(source.data(), source.size(), pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
    if (!res) {
        out.error = res.description();
        out.errorLine = lineOf(source, res.offset);
        return out;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        out.error = "no root element";
        return out;
    }
    out.ok = true;
    out.root = root.name();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        XmlEntry e;
        e.key = child.name();
        e.line = lineOf(source, child.offset_debug());
        for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
            // Text nodes and CDATA sections are joined in document order. Text inside a child
            // element is not collected; the element only sets the flag.
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                e.text += part.value();
            else if (part.type() == pugi::node_element)
                e.hasElements = true;
        }
        out.entries.push_back(std::move(e));
    }
    return out;
}

} // namespace vyra
