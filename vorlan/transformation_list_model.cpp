/*
 * Lists the application's transformation names as rows of a string list model and colours each row
 * by whether its transformation is found and valid. The colours are not kept in the string list
 * but in two maps keyed by row number, so setData takes the background and foreground roles for
 * itself and data answers those roles from the maps before falling back to the base model. Update
 * empties the rows and then appends one per name, so rows and colour keys line up again after each
 * rebuild.
 */
#include "transformation_list_model.h"

#include "application.h"
#include "signal_tree_colors.h"

#include <ddl/mapping/map_transformation.h>

#include <QBrush>

namespace {

// A brush, as SetRowValid passes it, gives its colour. Any other value is read as a colour
// directly.
QColor ToColor(const QVariant& oValue)
{
    if (oValue.canConvert<QBrush>() && oValue.userType() == QMetaType::QBrush) {
        return oValue.value<QBrush>().color();
    }
    return oValue.value<QColor>();
}

} // namespace

cTransformationModel::cTransformationModel(cApplication* pApplication, QObject* pParent)
    : QStringListModel(pParent), m_pApplication(pApplication)
{
}

void cTransformationModel::Update()
{
    Clear();
    for (const QString& strName : m_pApplication->GetTransformationNames()) {
        const int nRow = rowCount();
        insertRows(nRow, 1);
        const QModelIndex oIndex = index(nRow, 0);
        setData(oIndex, strName, Qt::DisplayRole);
        const ddl::mapping::MapTransformationBase* pTransformation =
            m_pApplication->GetTransformation(strName);
        // A name the application cannot resolve to a transformation counts as invalid, so it gets
        // the error colours too.
        SetRowValid(oIndex, pTransformation != nullptr && pTransformation->isValid());
    }
}

void cTransformationModel::Clear()
{
    while (rowCount() > 0) {
        removeRows(rowCount() - 1, 1);
    }
}

void cTransformationModel::SetRowValid(const QModelIndex& oIndex, bool bValid)
{
    setData(oIndex, QBrush(bValid ? QColor(Qt::white) : vorlan::colors::Error()),
            Qt::BackgroundRole);
    setData(oIndex, QBrush(bValid ? QColor(Qt::black) : QColor(Qt::white)), Qt::ForegroundRole);
}

QVariant cTransformationModel::data(const QModelIndex& oIndex, int nRole) const
{
    const QMap<int, QColor>* pColors = nRole == Qt::BackgroundRole   ? &m_mapBackground
                                       : nRole == Qt::ForegroundRole ? &m_mapForeground
                                                                     : nullptr;
    if (pColors != nullptr && pColors->contains(oIndex.row())) {
        return pColors->value(oIndex.row());
    }
    return QStringListModel::data(oIndex, nRole);
}

bool cTransformationModel::setData(const QModelIndex& oIndex, const QVariant& oValue, int nRole)
{
    if (nRole == Qt::BackgroundRole) {
        // The colour is kept by row number only, and the key does not move when rows are inserted
        // or removed; Update sets fresh colours for every row it builds.
        m_mapBackground[oIndex.row()] = ToColor(oValue);
        return true;
    }
    if (nRole == Qt::ForegroundRole) {
        m_mapForeground[oIndex.row()] = ToColor(oValue);
        return true;
    }
    return QStringListModel::setData(oIndex, oValue, nRole);
}
