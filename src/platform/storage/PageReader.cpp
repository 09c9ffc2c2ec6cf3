/*
 * Recovers table rows from an encrypted SQLite file without the engine, so that pages which
 * survive can be used even when others do not. The page layer checks and decrypts one page at a
 * time, the tree layer follows page numbers from a root down to leaves and overflow chains, and
 * the record layer turns each cell into column values. A page that cannot be read is a null
 * pointer to the layers above, which go on without it. A full read takes the schema first, then
 * the tables with known roots, then stray trees matched by the shape of their rows. Tree walks
 * share one set of claimed pages, so the first walk to reach a page keeps its rows.
 */
#include "platform/storage/PageReader.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vyra {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr int kIvBytes = 16;
constexpr int kMacBytes = 20;
// XORed into each salt byte, which gives the MAC key a different salt from the cipher key although
// both come from the 16 bytes at the start of the file.
constexpr uint8_t kMacSaltMask = 0x3a;
constexpr int kMacRounds = 2;
constexpr int kCipherKeyBytes = 32;
// The first byte of a B-tree page header tells its kind. These two are the table pages, where rows
// are keyed by row id; index pages have other values and are passed over.
constexpr int kLeaf = 0x0D;
constexpr int kInterior = 0x05;
/// Deeper than any tree of a file this size: a loop in damaged pointers stops here.
constexpr int kMaxDepth = 40;

// Gives a 32-byte key, or an empty vector when OpenSSL refuses; the PageFile constructor relies on
// that emptiness to leave the file unopened.
std::vector<uint8_t> pbkdf2Sha1(const uint8_t* pass, size_t passLen, const uint8_t* salt, size_t saltLen, int rounds)
{
    std::vector<uint8_t> out(kCipherKeyBytes);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(pass), static_cast<int>(passLen), salt,
                          static_cast<int>(saltLen), rounds, EVP_sha1(), kCipherKeyBytes, out.data()) != 1)
        return {};
    return out;
}

// Numbers inside a page are big-endian, unlike the page number fed to the MAC, which is
// little-endian.
uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

/// A varint of the file format at `at`; false when it runs past `end`.
bool varint(const std::vector<uint8_t>& b, size_t& at, size_t end, uint64_t& out)
{
    // Each byte gives seven bits, high bits first, and a set top bit means another byte follows:
    // 0x81 0x48 is (1 << 7) | 0x48 = 200.
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end || at >= b.size()) return false;
        const uint8_t c = b[at++];
        // The ninth byte has no continuation flag and gives all eight bits, which makes 8 * 7 + 8
        // = 64.
        if (i == 8) {
            out = (out << 8) | c;
            return true;
        }
        out = (out << 7) | (c & 0x7f);
        if (!(c & 0x80)) return true;
    }
    return true;
}

std::string upper(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Pages ----------------------------------------------------------------------------------------

PageFile::PageFile(const std::string& path, const std::vector<uint8_t>& key, int pageSize) : vPageSize(pageSize)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    vBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The part of a page before the reserve must be longer than the 100-byte file header, because
    // page 1 has its tree header at offset 100.
    if (vBytes.size() < kSaltBytes || key.empty() || pageSize <= kReserve + 100) return;
    // A cut-off last page is not counted: 2500 bytes at a page size of 1024 are two pages.
    vPageCount = static_cast<uint32_t>(vBytes.size() / static_cast<size_t>(pageSize));
    const uint8_t* salt = vBytes.data();
    vCipherKey = pbkdf2Sha1(key.data(), key.size(), salt, kSaltBytes, kKdfRounds);
    uint8_t macSalt[kSaltBytes];
    for (size_t i = 0; i < kSaltBytes; ++i) macSalt[i] = salt[i] ^ kMacSaltMask;
    // The MAC key is derived from the cipher key, not from the caller's key, so this step has to
    // come second.
    if (!vCipherKey.empty()) vMacKey = pbkdf2Sha1(vCipherKey.data(), vCipherKey.size(), macSalt, kSaltBytes, kMacRounds);
    // Opened means only that both keys could be derived. A wrong key is not noticed here; it shows
    // later as pages that fail their MAC.
    vOpened = !vCipherKey.empty() && !vMacKey.empty();
}

// Returns the plain page from the cache, or null for a number out of range or a page that fails
// its check. Page numbers start at 1, and 0 is the format's "no page".
const std::vector<uint8_t>* PageFile::page(uint32_t number)
{
    if (!vOpened || number == 0 || number > vPageCount) return nullptr;
    auto found = vCache.find(number);
    if (found != vCache.end()) return found->second ? &*found->second : nullptr;
    // The slot is made before the checks, so every failing return below leaves it empty and the
    // next request for a bad page is answered without hashing it again.
    auto& slot = vCache[number];
    // Page 1 keeps the salt in the clear in its first bytes; the rest of every page is
    // ciphertext, then the IV, then the code over both and the page number.
    const size_t skip = number == 1 ? kSaltBytes : 0;
    const uint8_t* data = vBytes.data() + (static_cast<size_t>(number) - 1) * static_cast<size_t>(vPageSize) + skip;
    const int size = vPageSize - static_cast<int>(skip) - kReserve;
    const uint8_t* iv = data + size;
    const uint8_t* mac = iv + kIvBytes;
    // Hashing the page number ties a page to its place: an intact page copied to another position
    // fails the check.
    uint8_t pgno[4] = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                       static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
    std::vector<uint8_t> signedBytes(data, data + size + kIvBytes);
    signedBytes.insert(signedBytes.end(), pgno, pgno + sizeof pgno);
    uint8_t expected[EVP_MAX_MD_SIZE];
    unsigned int expectedLen = 0;
    const bool macked = HMAC(EVP_sha1(), vMacKey.data(), static_cast<int>(vMacKey.size()), signedBytes.data(),
                             signedBytes.size(), expected, &expectedLen) != nullptr;
    // The MAC is compared before anything is decrypted, so damaged bytes or a wrong key never
    // reach the tree code as plausible content.
    if (!macked || expectedLen < kMacBytes || CRYPTO_memcmp(expected, mac, kMacBytes) != 0) return nullptr;

    // The buffer includes the skipped salt bytes on page 1, so offsets within it are the same as
    // in an unencrypted file.
    std::vector<uint8_t> out(skip + static_cast<size_t>(size));
    EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
    int len1 = 0, len2 = 0;
    // Padding is off because the ciphertext exactly fills its space; with padding on, OpenSSL
    // would take the last bytes of the page for padding.
    const bool decrypted = aes && EVP_DecryptInit_ex(aes, EVP_aes_256_cbc(), nullptr, vCipherKey.data(), iv) == 1 &&
                           EVP_CIPHER_CTX_set_padding(aes, 0) == 1 &&
                           EVP_DecryptUpdate(aes, out.data() + skip, &len1, data, size) == 1 &&
                           EVP_DecryptFinal_ex(aes, out.data() + skip + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(aes);
    if (!decrypted || len1 + len2 != size) return nullptr;
    if (number == 1) std::memcpy(out.data(), "SQLite format 3", kSaltBytes); // with its NUL
    slot = std::move(out);
    return &*slot;
}

// Trees ----------------------------------------------------------------------------------------

PageReader::PageReader(const std::string& path, const std::vector<uint8_t>& key, int pageSize)
    : vFile(path, key, pageSize)
{
}

// Tries every page, which also fills the cache for later walks. If key derivation failed, every
// counted page is listed.
std::vector<uint32_t> PageReader::damagedPages()
{
    std::vector<uint32_t> out;
    for (uint32_t n = 1; n <= vFile.pageCount(); ++n)
        if (!vFile.page(n)) out.push_back(n);
    return out;
}

// Claims the page so that no later walk reads it again, and records it under the table named in
// vCurrent, which callers must set before they walk.
void PageReader::mark(uint32_t page, PageUse::Kind kind)
{
    vOwned.insert(page);
    vMap[page] = {kind, vCurrent};
}

// Gives 0 for an unreadable page and for anything but a table page. An overflow page starts with
// the number of the next one, so its first byte is 0 unless that number is 16,777,216 or more.
int PageReader::kindOf(uint32_t page)
{
    const auto* p = vFile.page(page);
    if (!p) return 0;
    const uint8_t kind = (*p)[page == 1 ? 100 : 0];
    return kind == kLeaf || kind == kInterior ? kind : 0;
}

// Appends to a payload that already holds the part stored on the leaf. Each page gives the next
// page number in its first four bytes and data after them. If the chain breaks or loops, the bytes
// gathered so far stay and the cell is not marked whole, so its early columns can still be
// decoded.
void PageReader::readOverflow(Cell& cell, uint32_t first, uint64_t total)
{
    const size_t room = static_cast<size_t>(vFile.usable()) - 4;
    std::set<uint32_t> seen;
    uint32_t next = first;
    while (cell.payload.size() < total) {
        const auto* p = next && !seen.count(next) ? vFile.page(next) : nullptr;
        if (!p) return; // the rest of the value is lost with this page
        seen.insert(next);
        mark(next, PageUse::Overflow);
        cell.pages.push_back(next);
        const size_t take = std::min<uint64_t>(room, total - cell.payload.size());
        cell.payload.insert(cell.payload.end(), p->begin() + 4, p->begin() + 4 + static_cast<long>(take));
        next = be32(p->data());
    }
    cell.whole = true;
}

// False means that the page is unreadable, is no leaf, or has a cell count too large for it. A
// single cell with bad offsets is skipped and the others are still read, so true speaks for the
// page and not for each cell.
bool PageReader::readLeaf(uint32_t page, std::vector<Cell>& cells)
{
    const auto* p = vFile.page(page);
    const size_t head = page == 1 ? 100 : 0;
    if (!p || (*p)[head] != kLeaf) return false;
    const auto& b = *p;
    const size_t usable = static_cast<size_t>(vFile.usable());
    const uint16_t count = be16(&b[head + 3]);
    if (head + 8 + 2u * count > usable) return false;
    mark(page, PageUse::Leaf);
    // The engine's rule for how much of a payload stays on the leaf.
    const uint64_t maxLocal = usable - 35;
    // With 988 usable bytes, maxLocal is 953 and minLocal is 976 * 32 / 255 - 23 = 99.
    const uint64_t minLocal = ((usable - 12) * 32 / 255) - 23;
    for (uint16_t i = 0; i < count; ++i) {
        size_t at = be16(&b[head + 8 + 2u * i]);
        uint64_t size = 0, rowid = 0;
        if (at >= usable || !varint(b, at, usable, size) || !varint(b, at, usable, rowid)) continue;
        Cell cell;
        cell.rowid = static_cast<int64_t>(rowid);
        cell.pages.push_back(page);
        uint64_t local = size;
        if (size > maxLocal) {
            // Aims to fill the last overflow page exactly. With 988 usable bytes, a payload of
            // 1200 gives k = 99 + 1101 % 984 = 216, which stays local and leaves 984 for one full
            // overflow page. A payload of 2000 gives k = 1016, above 953, so only 99 bytes stay
            // local.
            const uint64_t k = minLocal + (size - minLocal) % (usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at + local > usable) continue;
        cell.payload.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + local));
        if (local < size) {
            if (at + local + 4 > usable) continue;
            readOverflow(cell, be32(&b[at + local]), size);
        } else {
            cell.whole = true;
        }
        // A cell with a broken overflow chain is kept too; decode() reports the columns beyond the
        // break as missing.
        cells.push_back(std::move(cell));
    }
    return true;
}

// Adds the cells below the page and returns whether every page of the tree was reached. False does
// not mean that nothing was found: cells from the readable branches are already in the list.
bool PageReader::walk(uint32_t page, std::vector<Cell>& cells, int depth)
{
    if (depth > kMaxDepth) return false;
    if (vOwned.count(page)) return true; // already read as part of another tree
    const int kind = kindOf(page);
    if (kind == kLeaf) return readLeaf(page, cells);
    if (kind != kInterior) return false;
    const auto& b = *vFile.page(page);
    const size_t head = page == 1 ? 100 : 0;
    const size_t usable = static_cast<size_t>(vFile.usable());
    const uint16_t count = be16(&b[head + 3]);
    if (head + 12 + 2u * count > usable) return false;
    // Claimed before going down, so a damaged pointer back to this page ends at the ownership test
    // instead of reading it again.
    mark(page, PageUse::Interior);
    std::vector<uint32_t> children;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = be16(&b[head + 12 + 2u * i]);
        if (at + 4 <= usable) children.push_back(be32(&b[at]));
    }
    // The rightmost child is in the page header, not in a cell, and holds the highest row ids, so
    // it goes last.
    children.push_back(be32(&b[head + 8]));
    // A cell pointer outside the page drops a child, which leaves fewer than count + 1 and marks
    // the tree as not whole.
    bool whole = children.size() == count + 1u;
    // The call stands left of && so that the remaining children are still walked after one has
    // failed.
    for (uint32_t child : children) whole = walk(child, cells, depth + 1) && whole;
    return whole;
}

// Records --------------------------------------------------------------------------------------

std::vector<PageValue> PageReader::decode(const Cell& cell, size_t* columns)
{
    // A record is a header, made of its own size and one type number per column, followed by the
    // column bodies. If the header cannot be read to its end, the result is empty and the column
    // count stays 0; otherwise there is one entry per column.
    std::vector<PageValue> out;
    *columns = 0;
    const auto& b = cell.payload;
    size_t at = 0;
    uint64_t headerSize = 0;
    if (!varint(b, at, b.size(), headerSize) || headerSize > b.size()) return out;
    std::vector<uint64_t> types;
    while (at < headerSize) {
        uint64_t t = 0;
        if (!varint(b, at, headerSize, t)) return out;
        types.push_back(t);
    }
    *columns = types.size();
    size_t body = headerSize;
    for (uint64_t t : types) {
        size_t len = 0;
        // The type number fixes the body length. From 12 up, even numbers are blobs and odd ones
        // texts: 25 gives (25 - 12) / 2 = 6 bytes.
        if (t >= 1 && t <= 4) len = t;
        else if (t == 5) len = 6;
        else if (t == 6 || t == 7) len = 8;
        else if (t >= 12) len = (t - 12) / 2;
        else if (t == 10 || t == 11) len = 0;
        if (body + len > b.size()) {
            out.emplace_back(); // on a page that could not be read
            // The position still moves on, so once a column runs past the payload every later one
            // is missing as well, even a null that takes no bytes.
            body += len;
            continue;
        }
        const uint8_t* p = b.data() + body;
        if (t == 0 || t == 10 || t == 11) {
            out.emplace_back(SqlValue());
        } else if (t <= 6) {
            // The first byte carries the sign: 0xFF 0x38 starts as -1 and becomes -200. The shift
            // is done unsigned to avoid shifting a negative number.
            int64_t v = static_cast<int8_t>(p[0]);
            for (size_t k = 1; k < len; ++k) v = static_cast<int64_t>((static_cast<uint64_t>(v) << 8) | p[k]);
            out.emplace_back(SqlValue(v));
        } else if (t == 7) {
            uint64_t bits = 0;
            for (size_t k = 0; k < 8; ++k) bits = (bits << 8) | p[k];
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out.emplace_back(SqlValue(d));
        } else if (t == 8 || t == 9) {
            // Types 8 and 9 are the integers 0 and 1, stored in the header alone.
            out.emplace_back(SqlValue(static_cast<int64_t>(t - 8)));
        } else {
            // Blobs arrive here too and are returned as text with the same bytes, since SqlValue
            // has no blob kind.
            out.emplace_back(SqlValue(std::string(reinterpret_cast<const char*>(p), len)));
        }
        body += len;
    }
    return out;
}

int PageReader::fits(const Cell& cell, const PageTableShape& shape)
{
    size_t columns = 0;
    const auto values = decode(cell, &columns);
    return fit(values, columns, shape);
}

size_t PageReader::decodedColumns(const Cell& cell)
{
    size_t columns = 0;
    decode(cell, &columns);
    return columns;
}

// Scores how well a record suits a table, or gives -1 when it cannot belong there. For an id
// column that is the row id and a TEXT name, (null, "ann") scores 2, while (5, "ann") gives -1.
// Missing values and columns without a declared type neither add nor rule out.
int PageReader::fit(const std::vector<PageValue>& values, size_t columns, const PageTableShape& shape)
{
    // Fewer columns than the table has are accepted, because rows written before a column was
    // added stay short; more columns are not.
    if (columns == 0 || columns > shape.columns.size()) return -1;
    int score = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        const SqlValue& v = *values[i];
        // SQLite stores null in the record for a column that is an alias of the row id, so a real
        // value here proves another table.
        if (static_cast<int>(i) == shape.rowidColumn) {
            if (!v.isNull()) return -1;
            ++score;
            continue;
        }
        const std::string type = upper(shape.columns[i].second);
        bool ok = true;
        if (type.find("INT") != std::string::npos) ok = v.isNull() || v.isInt();
        else if (type.find("CHAR") != std::string::npos || type.find("TEXT") != std::string::npos ||
                 type.find("CLOB") != std::string::npos)
            ok = v.isNull() || v.isText();
        else if (type.empty()) continue;
        if (!ok) return -1;
        ++score;
    }
    return score;
}

// Every requested table gets an entry, even if nothing of it is found. Claimed pages are not
// released at the end, so one PageReader serves one call.
std::map<std::string, PageTable> PageReader::read(const std::vector<PageTableShape>& tables)
{
    std::map<std::string, PageTable> out;
    if (!vFile.opened()) return out;

    // The schema: its tree starts on page 1.
    const PageTableShape schemaShape{"sqlite_master",
                                     {{"type", "TEXT"}, {"name", "TEXT"}, {"tbl_name", "TEXT"}, {"rootpage", "INTEGER"}, {"sql", "TEXT"}},
                                     -1};
    std::map<std::string, uint32_t> roots;
    auto takeSchema = [&roots](const std::vector<Cell>& cells) {
        for (const auto& c : cells) {
            size_t n = 0;
            auto v = decode(c, &n);
            // Only the first four columns are needed, so a row whose long SQL text was lost still
            // gives its root. The first root found for a name is kept.
            if (v.size() >= 4 && v[0] && v[1] && v[3] && v[0]->toText() == "table" && v[3]->isInt())
                roots.emplace(v[1]->toText(), static_cast<uint32_t>(v[3]->toInt()));
        }
    };
    std::vector<Cell> schemaCells;
    vCurrent = "sqlite_master";
    const bool schemaWhole = walk(1, schemaCells, 0);
    takeSchema(schemaCells);

    std::map<std::string, std::vector<Cell>> cells;
    for (const auto& shape : tables) {
        PageTable& t = out[shape.name];
        t.name = shape.name;
        auto root = roots.find(shape.name);
        if (root == roots.end()) continue;
        t.root = root->second;
        vCurrent = shape.name;
        t.whole = walk(t.root, cells[shape.name], 0);
    }

    // Pages that no whole tree reached: trees whose top lies beneath a damaged page, and
    // leaves on their own. Freed pages are cleared by the engine, so they are no table's.
    const bool allWhole = schemaWhole && std::all_of(out.begin(), out.end(), [](const auto& t) { return t.second.whole; });
    if (!allWhole) {
        std::map<uint32_t, std::vector<Cell>> groups;
        // Stray pages are recorded without a table name, as their owner is not known yet.
        vCurrent.clear();
        // Interior pages go first, so that leaves beneath them join their group; the second pass
        // picks up only leaves that no surviving parent points to.
        for (int pass = 0; pass < 2; ++pass)
            for (uint32_t n = 2; n <= vFile.pageCount(); ++n) {
                const int kind = kindOf(n);
                if (vOwned.count(n) || kind != (pass == 0 ? kInterior : kLeaf)) continue;
                walk(n, groups[n], 0);
            }
        // Schema rows among them name the roots of tables not yet found.
        for (auto it = groups.begin(); it != groups.end();) {
            // The column count is tested as well because fit() accepts short records, and rows of
            // another table could pass as the start of a schema row.
            const bool schemaRows = !it->second.empty() && fits(it->second.front(), schemaShape) >= 0 &&
                                    decodedColumns(it->second.front()) == 5;
            if (!schemaRows) {
                ++it;
                continue;
            }
            takeSchema(it->second);
            it = groups.erase(it);
        }
        // A group is worth its worst row, and one row that does not fit rules out the whole group.
        // An empty group keeps the starting score, which is above any real one.
        auto fitsAll = [](const std::vector<Cell>& group, const PageTableShape& shape) {
            int score = 1 << 20;
            for (const auto& c : group) {
                score = std::min(score, fits(c, shape));
                if (score < 0) break;
            }
            return score;
        };
        for (const auto& shape : tables) {
            PageTable& t = out[shape.name];
            if (t.root) continue;
            auto root = roots.find(shape.name);
            if (root != roots.end()) {
                t.root = root->second;
            } else {
                // With no schema row for the table, its usual root page is tried, but only if the
                // rows found there fit the shape.
                auto usual = groups.find(shape.usualRoot);
                if (!shape.usualRoot || usual == groups.end() || fitsAll(usual->second, shape) < 0) continue;
                t.root = shape.usualRoot;
            }
            auto group = groups.find(t.root);
            if (group != groups.end()) {
                auto& mine = cells[shape.name];
                mine.insert(mine.end(), std::make_move_iterator(group->second.begin()),
                            std::make_move_iterator(group->second.end()));
                // Removed so that the best-fit step below cannot give the same rows to a second
                // table.
                groups.erase(group);
            }
        }
        // The rest goes to the one broken table whose rows it fits best.
        for (auto& [top, group] : groups) {
            if (group.empty()) continue;
            int best = -1;
            const PageTableShape* owner = nullptr;
            bool tie = false;
            for (const auto& shape : tables) {
                // A table whose tree was read whole already has its rows, so stray pages cannot be
                // its own.
                if (out[shape.name].whole) continue;
                const int score = fitsAll(group, shape);
                if (score > best) {
                    best = score;
                    owner = &shape;
                    tie = false;
                } else if (score == best && score >= 0) {
                    // Scores of 4 and 4 leave the group without an owner, but a later table
                    // scoring 5 takes it and clears the tie.
                    tie = true;
                }
            }
            if (!owner || best < 0 || tie) continue; // whose rows they are cannot be told
            auto& mine = cells[owner->name];
            mine.insert(mine.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
        }
    }

    for (const auto& shape : tables) {
        PageTable& t = out[shape.name];
        std::map<int64_t, PageRow> rows;
        for (const auto& c : cells[shape.name]) {
            // The first cell with a row id wins. Cells from the table's own root were added before
            // those of stray groups, so they take precedence.
            if (rows.count(c.rowid)) continue;
            size_t n = 0;
            PageRow row;
            row.rowid = c.rowid;
            row.values = decode(c, &n);
            row.pages = c.pages;
            if (row.values.empty() && n == 0) continue; // not even its header could be read
            // The padding is a present null, not a missing value, so a short old row does not
            // count as partial.
            row.values.resize(shape.columns.size(), SqlValue()); // columns added later: null
            for (size_t i = 0; i < row.values.size(); ++i)
                if (!row.values[i]) row.partial = true;
            // Puts the real row id back where the record holds only the null placeholder.
            if (shape.rowidColumn >= 0 && row.values[static_cast<size_t>(shape.rowidColumn)] &&
                row.values[static_cast<size_t>(shape.rowidColumn)]->isNull())
                row.values[static_cast<size_t>(shape.rowidColumn)] = SqlValue(c.rowid);
            rows.emplace(c.rowid, std::move(row));
        }
        // The map has ordered the rows, so they leave in ascending row id whatever order their
        // pages were found in.
        for (auto& [id, row] : rows) t.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace vyra
