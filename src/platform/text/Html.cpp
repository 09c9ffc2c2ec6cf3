// HTML fragments of the language files into Pango markup. Only the tags below pass; every
// other character is escaped, so no text can inject markup of its own.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/TextLayout.hpp"

namespace vyra::text {

namespace {

// Zero, surrogates and values above U+10FFFF have no valid encoding here and become U+FFFD, so the
// output stays valid UTF-8. For example 0xA0 takes the two-byte branch: 0xC0 | 2 and 0x80 | 0x20
// give the bytes C2 A0.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp == 0 || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) cp = 0xfffd;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

// Works on single bytes. The bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
// match no case and pass through unchanged.
void escapeInto(std::string& out, char c)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c;
    }
}

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) escapeInto(out, c);
    return out;
}

std::string lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One parsed tag. parseTag lowercases the name and the attribute keys, so lookups must use lower
// case; attribute values keep their case.
struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attrs;

    // The first of several attributes with the same key wins. An absent attribute and an empty one
    // both give an empty string, and the callers treat them alike.
    std::string attr(const std::string& key) const
    {
        for (const auto& [k, v] : attrs)
            if (k == key) return v;
        return "";
    }
};

/// Parses the inside of <...>; false when it is not a tag at all.
bool parseTag(const std::string& body, Tag& tag)
{
    size_t i = 0, n = body.size();
    if (i < n && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    while (i < n && std::isalnum(static_cast<unsigned char>(body[i]))) ++i;
    // A tag name must follow the bracket or slash directly, so "< b>" and "<!-- x -->" are refused
    // and the caller shows their bracket as text.
    if (i == start) return false;
    tag.name = lower(body.substr(start, i - start));
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        if (i >= n) break;
        if (body[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        size_t ks = i;
        while (i < n && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '/') ++i;
        std::string key = lower(body.substr(ks, i - ks));
        while (i < n && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string value;
        if (i < n && body[i] == '=') {
            ++i;
            while (i < n && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
            // A quoted value runs to the same kind of quote, so it may hold blanks, slashes and
            // the other quote. An unquoted one ends at the next blank.
            if (i < n && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                size_t vs = i;
                while (i < n && body[i] != q) ++i;
                value = body.substr(vs, i - vs);
                if (i < n) ++i;
            } else {
                size_t vs = i;
                while (i < n && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = body.substr(vs, i - vs);
            }
        }
        if (!key.empty()) tag.attrs.emplace_back(key, value);
        if (i == ks) ++i;
    }
    return true;
}

/// A colour written "#rrggbb", "#rgb" or "0xrrggbb", as "#rrggbb"; empty when it is not one.
std::string colorValue(std::string v)
{
    // Both prefixes are brought to "#" first, so "0xff8800" becomes "#ff8800". Since only hex
    // digits get past the check below, the result can go into a markup attribute without escaping.
    if (v.rfind("0x", 0) == 0 || v.rfind("0X", 0) == 0) v = "#" + v.substr(2);
    if (v.empty() || v[0] != '#') return "";
    std::string hex = v.substr(1);
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    // The short form doubles each digit: "f80" becomes "ff8800".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6) return "";
    return "#" + hex;
}

/// Decodes the entity at `s[i]` ('&'); appends it and returns the index after it, or
/// appends "&" and returns i + 1 when there is none.
size_t entity(const std::string& s, size_t i, std::string& markup, std::string& plain)
{
    size_t semi = s.find(';', i);
    // The semicolon must lie within ten bytes of the ampersand, so an ordinary "&" in prose is not
    // paired with a semicolon further on.
    if (semi != std::string::npos && semi - i <= 10) {
        std::string name = s.substr(i + 1, semi - i - 1);
        uint32_t cp = 0;
        if (name == "amp") cp = '&';
        else if (name == "lt") cp = '<';
        else if (name == "gt") cp = '>';
        else if (name == "quot") cp = '"';
        else if (name == "apos") cp = '\'';
        else if (name == "nbsp") cp = 0xa0;
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits = name.substr(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (char c : digits)
                ok = ok && (hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)));
            // Seven digits fit 32 bits in either base, so the conversion cannot overflow. "&#x41;"
            // has the digits "41", read in base 16 as 65, which is "A".
            if (ok && digits.size() <= 7) cp = uint32_t(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
        }
        // Zero stands for an unknown name, a malformed number or a literal "&#0;". In these cases
        // only the ampersand is consumed and the caller reads the rest as ordinary text.
        if (cp) {
            std::string ch;
            appendUtf8(ch, cp);
            // The decoded character is escaped again for the markup: "&lt;" gives "&lt;" there but
            // a bare "<" in the plain text.
            markup += escaped(ch);
            plain += ch;
            return semi + 1;
        }
    }
    markup += "&amp;";
    plain += '&';
    return i + 1;
}

/// The '>' that closes a tag opened before `from`, skipping quoted attribute values.
size_t tagEnd(const std::string& s, size_t from)
{
    char quote = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            return std::string::npos; // a bracket before any close: not a tag
        }
    }
    return std::string::npos;
}

} // namespace

// Scans the source once, building the markup and the plain text side by side. Visible characters
// go to both, tags only to the markup. The two stacks grow and shrink together, so every opener
// written gets its closer in the right order even when the source nests badly.
Markup htmlToMarkup(const std::string& html, double baseSize, bool allowBold)
{
    Markup out;
    std::vector<std::string> open; // html tag names, each closed by the pango tag noted below
    std::vector<std::string> closers;
    // A paragraph break waits here until more text arrives, so the last paragraph leaves no
    // trailing newline: "<p>a</p><p>b</p>" gives "a", one newline, "b".
    bool pendingBreak = false;

    auto text = [&](const std::string& markupPart, const std::string& plainPart) {
        if (pendingBreak) {
            out.markup += '\n';
            out.plain += '\n';
            pendingBreak = false;
        }
        out.markup += markupPart;
        out.plain += plainPart;
    };
    // Closes the innermost open tag of that name and everything opened after it. With
    // "<b><i>x</b>" the italic is closed first, then the bold; a later "</i>" finds no match and
    // does nothing.
    auto closeTo = [&](const std::string& name) {
        for (size_t k = open.size(); k-- > 0;)
            if (open[k] == name) {
                while (open.size() > k) {
                    out.markup += closers.back();
                    closers.pop_back();
                    open.pop_back();
                }
                return;
            }
    };
    auto push = [&](const std::string& name, const std::string& opener, const std::string& closer) {
        out.markup += opener;
        open.push_back(name);
        closers.push_back(closer);
    };

    size_t i = 0, n = html.size();
    while (i < n) {
        char c = html[i];
        if (c == '<') {
            size_t end = tagEnd(html, i + 1);
            Tag tag;
            if (end == std::string::npos || !parseTag(html.substr(i + 1, end - i - 1), tag)) {
                // Only the bracket is consumed, so what follows it is still scanned for tags and
                // entities.
                text("&lt;", "<");
                ++i;
                continue;
            }
            i = end + 1;
            const std::string& t = tag.name;
            if (t == "br") {
                text("\n", "\n");
            } else if (t == "p") {
                if (tag.closing) {
                    closeTo("p");
                    pendingBreak = true;
                } else {
                    // Text before a paragraph needs a break unless it already ends in one. After a
                    // closed paragraph the flag is set already, so the two do not add up to an
                    // empty line.
                    if (!out.plain.empty() && out.plain.back() != '\n') pendingBreak = true;
                    std::string a = lower(tag.attr("align"));
                    // There is one alignment for the whole result: the first paragraph with a
                    // recognised value sets it and later ones are ignored.
                    if (!out.align) {
                        if (a == "center") out.align = TextAlign::Center;
                        else if (a == "right") out.align = TextAlign::Right;
                        else if (a == "justify") out.align = TextAlign::Justify;
                        else if (a == "left") out.align = TextAlign::Left;
                    }
                    // Adds no markup, but the entry lets the closing tag also end any formatting
                    // left open inside the paragraph.
                    push("p", "", "");
                }
            } else if (t == "b" || t == "strong" || t == "i" || t == "em" || t == "u") {
                // The tag is stacked under its HTML name but written under its Pango name, so
                // "</b>" does not close a "<strong>".
                std::string p = t == "strong" ? "b" : t == "em" ? "i" : t;
                if (tag.closing) {
                    closeTo(t);
                } else if (!tag.selfClosing) {
                    // With bold not allowed, the tag is still stacked with an empty closer, so its
                    // closing tag finds its own entry and not an outer one.
                    if (p == "b" && !allowBold)
                        push(t, "", "");
                    else
                        push(t, "<" + p + ">", "</" + p + ">");
                }
            } else if (t == "font") {
                if (tag.closing) {
                    closeTo("font");
                } else if (!tag.selfClosing) {
                    std::string attrs;
                    std::string col = colorValue(tag.attr("color"));
                    if (!col.empty()) attrs += " foreground=\"" + col + "\"";
                    std::string size = tag.attr("size");
                    if (!size.empty()) {
                        char* endp = nullptr;
                        double v = std::strtod(size.c_str(), &endp);
                        // The whole value must be a number; "12pt" is ignored and the text keeps
                        // its size.
                        if (endp && *endp == 0) {
                            // A sign makes the size relative to the base: "+2" with a base of 16
                            // gives 18. Results that are not between 0 and 2000 are dropped.
                            if (size[0] == '+' || size[0] == '-') v = baseSize + v;
                            if (v > 0 && v < 2000) attrs += " font=\"" + std::to_string(v) + "px\"";
                        }
                    }
                    std::string face = tag.attr("face");
                    if (!face.empty()) attrs += " font_family=\"" + escaped(familyFor(face, "")) + "\"";
                    // A font tag without usable attributes writes no span but is stacked all the
                    // same, to pair with its closing tag.
                    push("font", attrs.empty() ? "" : "<span" + attrs + ">", attrs.empty() ? "" : "</span>");
                }
            }
            // Any other tag is dropped; its text stays.
        } else if (c == '&') {
            std::string m, p;
            i = entity(html, i, m, p);
            text(m, p);
        } else if (c == '\r') {
            text("\n", "\n");
            // A carriage return and line feed pair counts as one break, as does a lone carriage
            // return.
            i += (i + 1 < n && html[i + 1] == '\n') ? 2 : 1;
        } else {
            std::string m;
            escapeInto(m, c);
            text(m, std::string(1, c));
            ++i;
        }
    }
    // Tags the source never closed are closed here, innermost first, because Pango rejects markup
    // with open elements.
    while (!closers.empty()) {
        out.markup += closers.back();
        closers.pop_back();
    }
    return out;
}

} // namespace vyra::text
