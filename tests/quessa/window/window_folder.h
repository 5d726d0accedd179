#ifndef TESTS_QUESSA_WINDOW_WINDOW_FOLDER_H
#define TESTS_QUESSA_WINDOW_WINDOW_FOLDER_H

#include "scripted_prompt.h"

#include <quessa/gui/quessa_main_widget.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

/// A main window that asks through a scripted prompt, in a fresh folder that
/// is the working directory: the header commands read and write their
/// settings file there, and the document core takes the helper programs
/// (QUESSA_BRANTOR, QUESSA_VELKAN, linked into it) from there.
inline void OpenWindowInFolder(std::unique_ptr<QTemporaryDir>& pDir,
                               QString& strOldWorkingDir,
                               std::unique_ptr<cQuessaMainWidget>& pWindow,
                               cScriptedPrompt*& pPrompt)
{
    pDir.reset(new QTemporaryDir);
    QVERIFY(pDir->isValid());
    strOldWorkingDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(pDir->path()));
    QVERIFY(QFile::link(QUESSA_BRANTOR, pDir->filePath("brantor")));
    QVERIFY(QFile::link(QUESSA_VELKAN, pDir->filePath("velkan")));
    pWindow.reset(new cQuessaMainWidget);
    pPrompt = new cScriptedPrompt;
    pWindow->SetPrompt(std::unique_ptr<cQuessaPrompt>(pPrompt));
}

/// Closes the window and returns to the working directory of before; the
/// folder goes with everything in it.
inline void CloseWindowInFolder(std::unique_ptr<QTemporaryDir>& pDir,
                                const QString& strOldWorkingDir,
                                std::unique_ptr<cQuessaMainWidget>& pWindow,
                                cScriptedPrompt*& pPrompt)
{
    pWindow.reset();
    pPrompt = nullptr;
    QDir::setCurrent(strOldWorkingDir);
    pDir.reset();
}

#endif // TESTS_QUESSA_WINDOW_WINDOW_FOLDER_H
