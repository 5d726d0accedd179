#ifndef VORLAN_TRANSFORMATION_LIST_MODEL_H
#define VORLAN_TRANSFORMATION_LIST_MODEL_H

#include <QColor>
#include <QMap>
#include <QModelIndex>
#include <QStringListModel>
#include <QVariant>

class cApplication;

/// The names of the mapping's transformations in document order; a
/// transformation that does not fit the description shows white on the
/// error colour.
class cTransformationModel : public QStringListModel {
    Q_OBJECT

public:
    cTransformationModel(cApplication* pApplication, QObject* pParent);

    /// Rebuilds the rows from the document.
    void Update();
    /// Removes every row; the colour maps stay.
    void Clear();
    void SetRowValid(const QModelIndex& oIndex, bool bValid);

    QVariant data(const QModelIndex& oIndex, int nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& oIndex, const QVariant& oValue, int nRole = Qt::EditRole) override;

private:
    cApplication* m_pApplication;
    QMap<int, QColor> m_mapBackground;
    QMap<int, QColor> m_mapForeground;
};

#endif // VORLAN_TRANSFORMATION_LIST_MODEL_H
