#ifndef VORLAN_DDL_MODEL_H
#define VORLAN_DDL_MODEL_H

#include <QModelIndex>
#include <QStringList>
#include <QStringListModel>

class cApplication;

/// The paths of the loaded description files. Setting a path merges that
/// file (a failed merge takes the row out again); removing rows rebuilds the
/// merged description from the files that remain. Every failed merge is
/// reported through ddlimportfailed.
class cDDLModel : public QStringListModel {
    Q_OBJECT

public:
    cDDLModel(cApplication* pApplication, QObject* pParent);

    /// The row of the path; a path not listed yet is added and merged.
    QModelIndex AddFile(const QString& strPath);
    /// The path whose merge failed last (ddlimportfailed is about it).
    const QString& GetFailedFile() const;

signals:
    void ddlimportfailed(QStringList error);

private slots:
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onRowsRemoved(const QModelIndex& parent, int start, int end);

private:
    cApplication* m_pApplication;
    QString m_strFailedFile;
};

#endif // VORLAN_DDL_MODEL_H
