/*
 * Checks that saving over an existing mapping keeps the owner, group and permission bits of both
 * the map file and its companion description file, while still replacing their contents. The test
 * runs only as the superuser, because only the superuser can give files to another account.
 */
#include "test_support.h"

#include "ddl_model.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ids that no account of the machine needs to have.
constexpr uid_t nOtherUser = 54321;
constexpr gid_t nOtherGroup = 54320;

} // namespace

class cSaveOwnerTest : public QObject {
    Q_OBJECT

private slots:
    void SaveKeepsTheOwnerAndGroupOfBothFiles()
    {
        // Without root, chown to another user fails, so the test is skipped instead of failing.
        if (geteuid() != 0) {
            QSKIP("giving files to other users needs the superuser");
        }
        QTemporaryDir oDir;
        const QString strMap = oDir.filePath("x.map");
        const QStringList lstFiles{strMap, strMap + ".description"};
        for (const QString& strFile : lstFiles) {
            QVERIFY(WriteAll(strFile, "old"));
            const QByteArray aPath = QFile::encodeName(strFile);
            // Hands both files to the other ids with mode 0640 before the save, so the checks
            // below can see whether the save kept them.
            QCOMPARE(::chown(aPath.constData(), nOtherUser, nOtherGroup), 0);
            QCOMPARE(::chmod(aPath.constData(), 0640), 0);
        }

        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        QVERIFY(oApplication.SaveMapping(strMap));

        for (const QString& strFile : lstFiles) {
            struct stat oInfo {};
            QCOMPARE(::stat(QFile::encodeName(strFile).constData(), &oInfo), 0);
            QCOMPARE(oInfo.st_uid, nOtherUser);
            QCOMPARE(oInfo.st_gid, nOtherGroup);
            // Only the permission bits are compared; the file-type bits of st_mode are masked off.
            QCOMPARE(oInfo.st_mode & 07777, 0640u);
            // The save really rewrote each file rather than leaving the old content in place.
            QVERIFY(ReadAll(strFile) != "old");
        }
    }
};

VORLAN_REGISTER_TEST(cSaveOwnerTest)

#include "save_owner_test.moc"
