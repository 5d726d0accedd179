#ifndef TESTS_QUESSA_WINDOW_TEST_WINDOW_H
#define TESTS_QUESSA_WINDOW_TEST_WINDOW_H

#include "scripted_prompt.h"
#include "window_folder.h"
#include "../tree_path.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>
#include <quessa/gui/quessa_treeitem.h>

#include <QtTest>

#include <QAction>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>

#include <memory>

inline QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// The main window of a test in its own folder (see OpenWindowInFolder), and
/// the parts of it the tests reach. Open in init, Close in cleanup; in
/// between it is used as a pointer to the window.
class cTestWindow
{
public:
    void Open() { OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt); }
    void Close() { CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt); }

    cQuessaMainWidget* operator->() const { return m_pWindow.get(); }
    cScriptedPrompt* Prompt() const { return m_pPrompt; }
    QString Folder() const { return m_pDir->path(); }
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }

    /// Opens a writable copy of the fixture, under its own name in the
    /// folder, in the shown, active window, and clears the console.
    void OpenFixture(const QString& strFixture)
    {
        m_strFile = Path(QFileInfo(strFixture).fileName());
        QVERIFY(QFile::copy(strFixture, m_strFile));
        QFile::setPermissions(m_strFile, QFile::ReadOwner | QFile::WriteOwner);
        bool bHelp = true;
        QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-d", m_strFile}, bHelp));
        m_pWindow->show();
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        QVERIFY(FileItem() != nullptr);
        QVERIFY(!FileItem()->IsModified());
        Action("actionClear_console")->trigger();
    }
    /// The copy OpenFixture opened.
    const QString& File() const { return m_strFile; }

    QAction* Action(const QString& strName) const { return m_pWindow->findChild<QAction*>(strName); }
    cQuessaTreeModel* Model() const { return m_pWindow->GetApplication()->GetTreeModel(); }
    /// The file node of that row of the tree, or null.
    cQuessaFileTreeItem* FileItem(int nRow = 0) const
    {
        return qobject_cast<cQuessaFileTreeItem*>(Model()->GetRootItem()->Child(nRow));
    }
    /// The node by its path below the first file, or null.
    cQuessaTreeItem* Node(const QStringList& lstPath) const { return NodeByPath(FileItem(), lstPath); }
    /// The row of that node's attribute table, or null.
    cQuessaAttribute* Row(const QStringList& lstPath, const QString& strRow) const
    {
        cQuessaTreeItem* pItem = Node(lstPath);
        return pItem != nullptr ? pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow) : nullptr;
    }
    QTreeView* Tree() const { return m_pWindow->findChild<QTreeView*>("treeView"); }
    QTableView* Table() const { return m_pWindow->findChild<QTableView*>("attributeTableView"); }
    QString ConsoleText() const { return m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->toPlainText(); }

    /// Makes the node the only selected one, which shows its table.
    void Select(cQuessaTreeItem* pItem) const
    {
        QItemSelectionModel* pSelection = Tree()->selectionModel();
        pSelection->clear();
        pSelection->select(Model()->IndexOfItem(pItem), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    /// Selects the node and opens the editor of its row with the focus, as a
    /// user does. The editor, or null.
    QWidget* EditRow(const QStringList& lstPath, const QString& strRow) const
    {
        cQuessaTreeItem* pItem = Node(lstPath);
        const cQuessaAttribute* pRow = Row(lstPath, strRow);
        if (pItem == nullptr || pRow == nullptr)
        {
            return nullptr;
        }
        Select(pItem);
        if (Table()->model() != pItem->GetAttributeModel())
        {
            return nullptr;
        }
        const QModelIndex oIndex = Table()->model()->index(pRow->Row(), 0);
        Table()->setFocus();
        Table()->setCurrentIndex(oIndex);
        Table()->edit(oIndex);
        QWidget* pEditor = Table()->indexWidget(oIndex);
        if (pEditor == nullptr)
        {
            return nullptr;
        }
        pEditor->setFocus();
        return pEditor;
    }
    /// Selects the node, opens the editor of its row with the focus and puts
    /// the text in it as a user does: typed over what it shows, or chosen
    /// from a list. The editor, or null.
    QWidget* EnterIntoRow(const QStringList& lstPath, const QString& strRow, const QString& strText) const
    {
        QWidget* pEditor = EditRow(lstPath, strRow);
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor))
        {
            const int nChoice = pComboBox->findText(strText);
            if (nChoice < 0)
            {
                return nullptr;
            }
            pComboBox->setCurrentIndex(nChoice);
            return pEditor;
        }
        auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
        if (pLineEdit == nullptr)
        {
            return nullptr;
        }
        pLineEdit->selectAll();
        QTest::keyClick(pLineEdit, Qt::Key_Backspace);
        QTest::keyClicks(pLineEdit, strText);
        return pEditor;
    }
    /// The editor open in the attribute table, or null.
    QWidget* OpenEditor() const
    {
        const QAbstractItemModel* pModel = Table()->model();
        for (int nRow = 0; pModel != nullptr && nRow < pModel->rowCount(); ++nRow)
        {
            if (QWidget* pEditor = Table()->indexWidget(pModel->index(nRow, 0)))
            {
                return pEditor;
            }
        }
        return nullptr;
    }

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    cScriptedPrompt* m_pPrompt = nullptr;
    QString m_strFile;
};

#endif // TESTS_QUESSA_WINDOW_TEST_WINDOW_H
