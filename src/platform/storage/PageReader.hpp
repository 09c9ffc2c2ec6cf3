#pragma once
/// Reads an encrypted store page by page, without the engine: what a salvage needs where the
/// engine cannot go, because every read of the engine starts at a table's root and passes
/// through each page above the row it wants.
///
/// Each page is decrypted and authenticated on its own (the engine keeps a code over every
/// page), so a page is either exactly what was written or known to be damaged. The reader
/// walks each table's tree from its root where it can, and reads the table leaf pages that
/// no whole tree reaches directly, giving each such page to the table whose rows it fits.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/Database.hpp"

namespace vyra {

/// The decrypted pages of one file.
class PageFile {
public:
    /// The store's settings: the page size, and the engine's key derivation and page layout
    /// (AES-256-CBC, PBKDF2-HMAC-SHA1 of 64 000 rounds over the file's own salt, an HMAC-SHA1
    /// over each page and its number).
    static constexpr int kKdfRounds = 64000;
    static constexpr int kReserve = 48; ///< IV and code at the end of every page

    PageFile(const std::string& path, const std::vector<uint8_t>& key, int pageSize);
    /// The file could be read and has its salt; pages may still all fail.
    bool opened() const { return vOpened; }
    /// Whole pages in the file; a cut last page does not count.
    uint32_t pageCount() const { return vPageCount; }
    /// Bytes of a page that hold data (the page size less the reserve).
    int usable() const { return vPageSize - kReserve; }
    /// The page, decrypted (page 1 begins with the plain file header), or null when it is
    /// missing or does not authenticate.
    const std::vector<uint8_t>* page(uint32_t number);

private:
    std::vector<uint8_t> vBytes;
    int vPageSize;
    uint32_t vPageCount = 0;
    bool vOpened = false;
    std::vector<uint8_t> vCipherKey, vMacKey;
    std::map<uint32_t, std::optional<std::vector<uint8_t>>> vCache;
};

/// One value of a row read from pages: false when it could not be read whole.
class PageValue {
public:
    PageValue() = default;
    PageValue(SqlValue v) : vRead(true), vValue(std::move(v)) {}
    explicit operator bool() const { return vRead; }
    const SqlValue& operator*() const { return vValue; }
    const SqlValue* operator->() const { return &vValue; }

private:
    bool vRead = false;
    SqlValue vValue;
};

/// One row read from pages.
struct PageRow {
    int64_t rowid = 0;
    std::vector<PageValue> values;
    bool partial = false;
    /// Pages the row was read from: its leaf and the overflow pages of its values.
    std::vector<uint32_t> pages;
};

/// A table as the salvage knows it: its columns and their declared types, in order.
struct PageTableShape {
    std::string name;
    std::vector<std::pair<std::string, std::string>> columns; ///< name, declared type
    /// The column that is the row id (an INTEGER PRIMARY KEY), -1 if none.
    int rowidColumn = -1;
    /// Where its root lies in a store made by this schema (roots never move): where a lost
    /// schema row leaves the root unknown, a tree there that fits is taken as the table's.
    uint32_t usualRoot = 0;
};

struct PageTable {
    std::string name;
    uint32_t root = 0; ///< 0 when the schema row was not found
    /// The tree from the root was read without meeting a damaged page.
    bool whole = false;
    std::vector<PageRow> rows; ///< in row id order
};

class PageReader {
public:
    PageReader(const std::string& path, const std::vector<uint8_t>& key, int pageSize);
    bool opened() const { return vFile.opened(); }
    uint32_t pageCount() const { return vFile.pageCount(); }
    /// Pages that do not authenticate (or lie beyond the end of a cut file).
    std::vector<uint32_t> damagedPages();

    /// What a page was found to hold in the last read: a page of a table's tree, or of the
    /// values that overflow from its rows.
    struct PageUse {
        enum Kind { Interior, Leaf, Overflow } kind = Leaf;
        std::string table; ///< "sqlite_master" for the schema; empty where it was not told
    };
    const std::map<uint32_t, PageUse>& pageMap() const { return vMap; }

    /// Every row of the given tables that can be read. `sqlite_sequence` may be asked for
    /// like any table. A table whose schema row is lost is found by the shape of its rows.
    std::map<std::string, PageTable> read(const std::vector<PageTableShape>& tables);

private:
    struct Cell {
        int64_t rowid = 0;
        std::vector<uint8_t> payload; ///< the bytes that could be read, from the start
        bool whole = false;
        std::vector<uint32_t> pages;
    };
    /// Cells of the tree under `page`; false when a page of it is damaged or not a page of a
    /// table tree. Every page met is added to `owned`.
    bool walk(uint32_t page, std::vector<Cell>& cells, int depth);
    bool readLeaf(uint32_t page, std::vector<Cell>& cells);
    void readOverflow(Cell& cell, uint32_t first, uint64_t total);
    /// 0x0D for a table leaf, 0x05 for a table interior page, 0 for anything else.
    int kindOf(uint32_t page);
    static std::vector<PageValue> decode(const Cell& cell, size_t* columns);
    /// How well a row fits a table: -1 when it cannot be one of its rows.
    static int fit(const std::vector<PageValue>& values, size_t columns, const PageTableShape& shape);
    static int fits(const Cell& cell, const PageTableShape& shape);
    static size_t decodedColumns(const Cell& cell);

    void mark(uint32_t page, PageUse::Kind kind);

    PageFile vFile;
    std::set<uint32_t> vOwned;
    std::map<uint32_t, PageUse> vMap;
    std::string vCurrent; ///< the table whose tree is being read
};

} // namespace vyra
