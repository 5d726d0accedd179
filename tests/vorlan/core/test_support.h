/*
 * Helpers shared by the core tests: paths into the two data directories fixed at build time by
 * macros, whole-file read and write, a recorder of the application's modifiedChanged and
 * mappingChanged emissions, and a registry to which each test class adds a factory during static
 * initialisation. A runner can then walk TestRegistry and create one object per registered class.
 */
#ifndef VORLAN_TESTS_CORE_TEST_SUPPORT_H
#define VORLAN_TESTS_CORE_TEST_SUPPORT_H

#include "application.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// A fixture of this folder's data directory.
inline QString CoreData(const QString& strName)
{
    return QString(CORE_DATA_DIR) + "/" + strName;
}

/// A fixture of the shared test data directory.
inline QString SharedData(const QString& strName)
{
    return QString(TEST_DATA_DIR) + "/" + strName;
}

inline QByteArray ReadAll(const QString& strPath)
{
    QFile oFile(strPath);
    oFile.open(QIODevice::ReadOnly);
    return oFile.readAll();
}

inline bool WriteAll(const QString& strPath, const QByteArray& aContent)
{
    QFile oFile(strPath);
    // Succeeds only when the file opens and every byte is written; a short write counts as
    // failure.
    return oFile.open(QIODevice::WriteOnly) && oFile.write(aContent) == aContent.size();
}

/// Records what the application announces.
struct tRecorder {
    explicit tRecorder(cApplication& oApplication)
    {
        // The connections have no context object, so they are not cut when the recorder is
        // destroyed; the application must not emit these signals after the recorder is gone.
        QObject::connect(&oApplication, &cApplication::modifiedChanged,
                         [this](bool bModified) { vecModified.push_back(bModified); });
        QObject::connect(&oApplication, &cApplication::mappingChanged,
                         [this](const QStringList& lstErrors) { vecErrors.push_back(lstErrors); });
    }
    void Reset()
    {
        vecModified.clear();
        vecErrors.clear();
    }
    std::vector<bool> vecModified;
    std::vector<QStringList> vecErrors;
};

/// One test class per area; the runner executes them all.
using tTestFactory = std::function<QObject*()>;
std::vector<tTestFactory>& TestRegistry();

template <typename tTest>
struct tRegisterTest {
    tRegisterTest()
    {
        // Each call of the stored factory creates a new instance, and the caller owns it.
        TestRegistry().push_back([] { return new tTest; });
    }
};

#define VORLAN_REGISTER_TEST(tTest) static tRegisterTest<tTest> g_oRegister##tTest;

#endif // VORLAN_TESTS_CORE_TEST_SUPPORT_H
