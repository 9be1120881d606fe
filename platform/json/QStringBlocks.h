#pragma once

#include <QString>

#include <string_view>

// Makes the many short QStrings of a large list side by side in a few large blocks: each string
// points into its block and holds a reference on it, as a copy of a QString holds one on its
// text. A list of 100,000 names then costs a few dozen allocations instead of 100,000, and each
// block is brought into memory in one step rather than a page fault at a time (first touch of
// fresh memory is the largest cost of a first decode on the machines we run on).
//
// The strings are ordinary QStrings: a change to one that shares its block copies it first, as for
// any shared QString, and a block is freed with the last string in it. A string kept long after
// its list keeps its block alive; blocks are kept small enough (4 MiB at most) for that to matter little.
class QStringBlocks {
public:
    QStringBlocks() = default;
    QStringBlocks(const QStringBlocks&) = delete;
    QStringBlocks& operator=(const QStringBlocks&) = delete;
    ~QStringBlocks();

    // The same string QString::fromUtf8 makes of utf8 (malformed sequences replaced alike), never
    // null: an empty text gives an empty string.
    QString make(std::string_view utf8);

private:
    void startBlock();

    QTypedArrayData<char16_t>* m_block = nullptr;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
    qsizetype m_blockChars = 0;
};
