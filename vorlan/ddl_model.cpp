#include "ddl_model.h"

#include "application.h"

#include <QDir>

cDDLModel::cDDLModel(cApplication* pApplication, QObject* pParent)
    : QStringListModel(pParent), m_pApplication(pApplication)
{
    connect(this, &QAbstractItemModel::dataChanged, this, &cDDLModel::onDataChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &cDDLModel::onRowsRemoved);
}

QModelIndex cDDLModel::AddFile(const QString& strPath)
{
    const QString strNative = QDir::toNativeSeparators(strPath);
    const int nExisting = stringList().indexOf(strNative);
    if (nExisting >= 0) {
        return index(nExisting, 0);
    }
    const int nRow = rowCount();
    insertRows(nRow, 1);
    const QModelIndex oIndex = index(nRow, 0);
    setData(oIndex, strNative, Qt::EditRole);
    return oIndex;
}

const QString& cDDLModel::GetFailedFile() const
{
    return m_strFailedFile;
}

void cDDLModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex&)
{
    if (!topLeft.isValid()) {
        return;
    }
    const QString strPath = topLeft.data(Qt::DisplayRole).toString();
    if (strPath.isEmpty() || m_pApplication->AddDDL(strPath)) {
        m_pApplication->ApplyDDL();
        return;
    }
    m_strFailedFile = strPath;
    emit ddlimportfailed(m_pApplication->GetImportErrors());
    // Removing the row rebuilds the merged description without the file, so
    // nothing of a half-done merge stays behind; the list ends as it was, so
    // the document is as modified as before.
    const cApplication::tKeepModified oKeep(m_pApplication);
    removeRows(topLeft.row(), 1);
}

void cDDLModel::onRowsRemoved(const QModelIndex&, int, int)
{
    m_pApplication->ResetDDL();
    for (const QString& strPath : stringList()) {
        // A listed file that can not be merged now (gone, no longer
        // readable, changed) stays listed, and the user hears why its types
        // are missing.
        if (!strPath.isEmpty() && !m_pApplication->AddDDL(strPath)) {
            m_strFailedFile = strPath;
            emit ddlimportfailed(m_pApplication->GetImportErrors());
        }
    }
    m_pApplication->ApplyDDL();
}
