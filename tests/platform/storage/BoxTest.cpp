/*
 * Checks that a box answers from memory at once while its writes follow to disk in call order, and
 * that a reopened box gives back the same keys, values and types. Most tests write in an inner
 * block, let the box be destroyed there, and open it again through the same database to see what
 * reached the file. The parameterised part damages a closed box file and expects the next opening
 * to set it aside, log an error and start empty without touching its neighbour.
 */
#include "platform/storage/BoxDatabase.h"
#include "platform/storage/BoxError.h"

#include "support/StorageTestSupport.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
class BoxTest : public ::testing::Test {
protected:
    // Drives the opening coroutine to its end, so a refused name surfaces here as an exception.
    std::unique_ptr<Box> open(const QString& name = QStringLiteral("things"))
    {
        return run(m_database.openBox(name));
    }

    QString path(const QString& name) const { return m_database.boxPath(name); }

    // Matches the names given to damaged files that were moved away, such as bad.sqlite.damaged-
    // followed by any suffix.
    QStringList filesAside(const QString& name) const
    {
        return QDir(m_dir.path()).entryList({name + QStringLiteral(".sqlite.damaged-*")}, QDir::Files);
    }

    // Must be declared before the database, whose initialiser uses its path; members are destroyed
    // in reverse, so the folder also outlives the database.
    QTemporaryDir m_dir;
    BoxDatabase m_database{m_dir.path()};
};

TEST_F(BoxTest, ValuesKeepTheirTypesThroughAReopen)
{
    // Covers the values a text format easily loses: a non-ASCII string, a key that is present but
    // null, and a list of mixed types.
    const QVariantMap nested{{QStringLiteral("id"), 7},
                             {QStringLiteral("name"), QStringLiteral("Ä news")},
                             {QStringLiteral("icon"), QVariant::fromValue(nullptr)},
                             {QStringLiteral("tags"), QVariantList{1, QStringLiteral("x"), true}}};
    {
        auto box = open();
        run(box->put(QStringLiteral("int"), 42));
        run(box->put(QStringLiteral("big"), qint64(1'700'000'000'123)));
        // 3.0 has no fraction and could come back as an integer; likewise the text "12" below must
        // not turn into a number.
        run(box->put(QStringLiteral("whole double"), 3.0));
        run(box->put(QStringLiteral("bool"), false));
        run(box->put(QStringLiteral("text"), QStringLiteral("12")));
        run(box->put(QStringLiteral("map"), nested));
    }
    auto box = open();
    // Integers come back as 64-bit whatever width went in: 42 is put as an int and read as
    // LongLong.
    EXPECT_EQ(box->get(QStringLiteral("int")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(box->get(QStringLiteral("int")).toLongLong(), 42);
    EXPECT_EQ(box->get(QStringLiteral("big")).toLongLong(), 1'700'000'000'123);
    EXPECT_EQ(box->get(QStringLiteral("whole double")).typeId(), QMetaType::Double);
    EXPECT_EQ(box->get(QStringLiteral("bool")).typeId(), QMetaType::Bool);
    EXPECT_EQ(box->get(QStringLiteral("text")).typeId(), QMetaType::QString);

    const QVariantMap map = box->get(QStringLiteral("map")).toMap();
    EXPECT_EQ(map.value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value(QStringLiteral("name")).toString(), QStringLiteral("Ä news"));
    // value() gives a null variant for a missing key as well, so the null check below proves
    // nothing without this one.
    EXPECT_TRUE(map.contains(QStringLiteral("icon")));
    EXPECT_TRUE(map.value(QStringLiteral("icon")).isNull());
    const QVariantList tags = map.value(QStringLiteral("tags")).toList();
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags.at(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(tags.at(2).typeId(), QMetaType::Bool);
}

TEST_F(BoxTest, AValueReadsTheSameBeforeAndAfterAReopen)
{
    auto box = open();
    run(box->put(QStringLiteral("list"), QStringList{QStringLiteral("live:1"), QStringLiteral("live:2")}));
    run(box->put(QStringLiteral("int"), 5));
    const QVariant list = box->get(QStringLiteral("list"));
    // The string list is turned into a variant list as soon as it is put, not only on reopening,
    // so callers never see the type change between runs.
    EXPECT_EQ(list.typeId(), QMetaType::QVariantList);
    EXPECT_EQ(list.toStringList(), (QStringList{QStringLiteral("live:1"), QStringLiteral("live:2")}));
    EXPECT_EQ(box->get(QStringLiteral("int")).typeId(), QMetaType::LongLong);
    // Closes the box first, so that the next line compares against what was read from disk.
    box.reset();
    EXPECT_EQ(open()->get(QStringLiteral("list")), list);
}

TEST_F(BoxTest, WritesShowAtOnceAndReachDiskInCallOrder)
{
    {
        auto box = open();
        // Nothing awaited in between: memory changes at once, the disk follows in order.
        auto first = box->put(QStringLiteral("a"), 1);
        auto second = box->put(QStringLiteral("b"), 2);
        auto third = box->put(QStringLiteral("a"), 3);
        auto fourth = box->remove(QStringLiteral("b"));
        auto fifth = box->putAll({{QStringLiteral("c"), 4}, {QStringLiteral("d"), 5}});
        // An absent key in the list does not keep the others from being removed.
        auto sixth = box->removeAll({QStringLiteral("d"), QStringLiteral("absent")});
        EXPECT_EQ(box->get(QStringLiteral("a")).toInt(), 3);
        EXPECT_FALSE(box->containsKey(QStringLiteral("b")));
        EXPECT_EQ(box->keys(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        // Only the last task is awaited, and the order of writes covers the rest. The steps leave
        // a at 3 after 1, b added and removed, c at 4, and d added and removed, so the reopened
        // box must hold just a and c.
        run(std::move(sixth));
    }
    auto box = open();
    EXPECT_EQ(box->keys(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(box->get(QStringLiteral("a")).toInt(), 3);
    EXPECT_EQ(box->get(QStringLiteral("c")).toInt(), 4);
}

TEST_F(BoxTest, ClearEmptiesTheBoxOnDisk)
{
    {
        auto box = open();
        // Not awaited, so the clear is called while this write may still be on its way; the write
        // must not land after it and bring the key back.
        box->put(QStringLiteral("a"), 1);
        run(box->clear());
        EXPECT_EQ(box->size(), 0);
        run(box->put(QStringLiteral("b"), 2));
    }
    EXPECT_EQ(open()->keys(), QStringList{QStringLiteral("b")});
}

TEST_F(BoxTest, PendingWritesAreKeptWhenTheBoxIsClosed)
{
    {
        auto box = open();
        // The tasks are dropped without waiting, so the destructor of the box has to see the
        // writes through. Zero padding gives the keys k000 to k099.
        for (int i = 0; i < 100; ++i)
            box->put(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), i);
    }
    auto box = open();
    ASSERT_EQ(box->size(), 100);
    EXPECT_EQ(box->get(QStringLiteral("k099")).toInt(), 99);
}

TEST_F(BoxTest, BoxesOpenedTogetherAreSeparate)
{
    // Both openings are started before either is awaited, so they may overlap.
    auto first = m_database.openBox(QStringLiteral("one"));
    auto second = m_database.openBox(QStringLiteral("two"));
    auto one = run(std::move(first));
    auto two = run(std::move(second));
    run(one->put(QStringLiteral("k"), 1));
    EXPECT_FALSE(two->containsKey(QStringLiteral("k")));
}

TEST_F(BoxTest, NameThatIsNoPlainFileNameIsRefused)
{
    // The name becomes part of a file path, so one that climbs out of the folder is refused, and
    // so is an empty one.
    EXPECT_THROW(open(QStringLiteral("../escape")), BoxError);
    EXPECT_THROW(open(QString()), BoxError);
}

TEST_F(BoxTest, DeleteFromDiskRemovesTheFiles)
{
    // Opening is enough to create the file, and closing the box leaves it in place for the
    // deletion.
    open(QStringLiteral("old")).reset();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("old"))));
    EXPECT_TRUE(m_database.deleteBoxFromDisk(QStringLiteral("old")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("old"))));
    // Deleting a box that never existed counts as success.
    EXPECT_TRUE(m_database.deleteBoxFromDisk(QStringLiteral("never")));
}

// One way to spoil a closed box file; the name becomes part of the test's name and of its failure
// output.
struct DamageCase {
    const char* name;
    std::function<void(const QString& path)> damage;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxDamageTest : public BoxTest, public ::testing::WithParamInterface<DamageCase> {};

// A failed assertion returns from this helper only; the calling test goes on, with the failure
// recorded.
void overwrite(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

TEST_P(BoxDamageTest, DamagedFileIsSetAsideAndTheBoxStartsEmpty)
{
    {
        auto good = open(QStringLiteral("good"));
        auto bad = open(QStringLiteral("bad"));
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 2000; ++i) {
            good->put(QStringLiteral("k%1").arg(i), QStringLiteral("value %1").arg(i));
            bad->put(QStringLiteral("k%1").arg(i), QStringLiteral("value %1").arg(i));
        }
        // None of the puts above was awaited; each flush waits until the writes of its box are on
        // disk, and the end of the block closes both files before one is damaged.
        run(good->flush());
        run(bad->flush());
    }
    GetParam().damage(path(QStringLiteral("bad")));
    DiagnosticsLog::setEnabled(true);
    // Empties the log, so that the error found below must come from the opening that follows.
    DiagnosticsLog::clear();

    auto bad = open(QStringLiteral("bad"));
    auto good = open(QStringLiteral("good"));

    EXPECT_EQ(bad->size(), 0);
    EXPECT_EQ(good->size(), 2000);
    EXPECT_EQ(filesAside(QStringLiteral("bad")).size(), 1);
    const auto entries = DiagnosticsLog::instance().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const DiagnosticsEntry& entry) {
        return entry.level() == DiagLevel::error && entry.message().contains(QStringLiteral("bad"));
    }));
    // The log is shared by the whole process, so it is switched off again for the tests that
    // follow.
    DiagnosticsLog::setEnabled(false);

    // The fresh box works and keeps what it is given.
    run(bad->put(QStringLiteral("new"), 1));
    // Closes the box, so that the new key is read from the replacement file and not from memory.
    bad.reset();
    EXPECT_EQ(open(QStringLiteral("bad"))->keys(), QStringList{QStringLiteral("new")});
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BoxDamageTest,
    ::testing::Values(DamageCase{"Garbage", [](const QString& path) { overwrite(path, QByteArray(8192, 'x')); }},
                      DamageCase{"Truncated",
                                 [](const QString& path) {
                                     QFile file(path);
                                     ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                                     // Keeps the first half of the file: the beginning is intact,
                                     // but what it refers to further on is gone.
                                     const QByteArray head = file.read(file.size() / 2);
                                     file.close();
                                     overwrite(path, head);
                                 }},
                      DamageCase{"HeaderOnly",
                                 [](const QString& path) {
                                     QFile file(path);
                                     ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                                     // Keeps the 100 bytes of the SQLite file header and fills up
                                     // to 4096 with 3996 bytes of 0xff. The file still announces
                                     // itself as a database, so the damage shows only past the
                                     // header.
                                     const QByteArray head = file.read(100);
                                     file.close();
                                     overwrite(path, head + QByteArray(4096 - 100, '\xff'));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
