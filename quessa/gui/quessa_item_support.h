#ifndef QUESSA_GUI_QUESSA_ITEM_SUPPORT_H
#define QUESSA_GUI_QUESSA_ITEM_SUPPORT_H

#include "quessa_attribute.h"
#include "quessa_treeitem.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/version.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

class cQuessaFileTreeItem;

/// True when the committed text of the row differs from the text it held
/// before. The delegate commits on every close of an editor; an unchanged
/// commit must not write the model (a setter may reset, round or reorder).
bool IsRowTextChanged(const cQuessaAttribute* pAttribute);

/// Puts the row's previous text back and, when that changed the row, reports
/// the refused edit on the item's console line. The item's table learns that
/// its last write was refused (cQuessaAttrTableModel::IsWriteRefused).
void ReportRefusedEdit(cQuessaTreeItem& oItem, cQuessaAttribute* pAttribute, const ddl::dd::Error& oError);

/// Runs fnWrite; a ddl::dd::Error it throws is reported as a refused edit.
/// Returns true when the write went through.
template <typename Write>
bool WriteRow(cQuessaTreeItem& oItem, cQuessaAttribute* pAttribute, Write&& fnWrite)
{
    try {
        fnWrite();
        return true;
    } catch (const ddl::dd::Error& oError) {
        ReportRefusedEdit(oItem, pAttribute, oError);
        return false;
    }
}

/// The common commit of an item kind: a row whose text changed is written by
/// fnWrite(row name, row text) (a ddl::dd::Error reported as a refused edit);
/// then the base slot marks the file modified. A refused edit leaves the
/// file as it was, its modified mark included.
template <typename Write>
void CommitRow(cQuessaTreeItem& oItem, cQuessaAttribute* pAttribute, Write&& fnWrite)
{
    if (IsRowTextChanged(pAttribute)) {
        const QString strName = pAttribute->GetName().toString();
        const QString strValue = pAttribute->GetValue(0).toString();
        if (!WriteRow(oItem, pAttribute, [&] { fnWrite(strName, strValue); })) {
            return;
        }
    }
    oItem.cQuessaTreeItem::onAttributeModified(pAttribute);
}

/// The file item of a node, or null.
cQuessaFileTreeItem* FileItemOf(const cQuessaTreeItem& oItem);

/// The language version in which a save writes the node's file; the latest
/// for a node without a file.
ddl::dd::Version FileVersionOf(const cQuessaTreeItem& oItem);

/// Marks the building of a file's tree. Meanwhile the items skip the refresh
/// their constructors would run: the tree model refreshes the whole file as
/// soon as it is built, and a large file would otherwise be laid out twice.
class cQuessaFileBuild {
public:
    cQuessaFileBuild();
    ~cQuessaFileBuild();
    cQuessaFileBuild(const cQuessaFileBuild&) = delete;
    cQuessaFileBuild& operator=(const cQuessaFileBuild&) = delete;

    /// True while a file's tree is being built.
    static bool IsActive();
};

/// Name lists of one file, built at most once per refresh of the file and
/// shared by every item that shows them as choices (Qt's implicit sharing),
/// so that a refresh of a large file does not rebuild a list per item.
///
/// The cache is a Qt child of the file item and reads its lists anew after
/// every Resize() of the file; it must be connected before the file's items, which
/// EnsureFor() does when it is called before the first node is built.
class cQuessaChoiceLists : public QObject {
    Q_OBJECT

public:
    /// The cache of the file item, created on the first call.
    static cQuessaChoiceLists& EnsureFor(cQuessaFileTreeItem& oFileItem);
    /// The cache of the node's file, or null when the node has no file.
    static cQuessaChoiceLists* Of(const cQuessaTreeItem& oItem);

    QStringList TypeNames();
    QStringList DataTypeNames();
    QStringList StructTypeNames();
    QStringList StreamMetaTypeNames();
    QStringList UnitNames();
    QStringList BaseUnitNames();
    QStringList PrefixNames();

public slots:
    void Forget();

private:
    explicit cQuessaChoiceLists(cQuessaFileTreeItem& oFileItem);
    ~cQuessaChoiceLists() override;

    enum List { Types, DataTypes, StructTypes, StreamMetaTypes, Units, BaseUnits, Prefixes, ListCount };
    QStringList Read(List eList) const;
    QStringList Get(List eList);

    cQuessaFileTreeItem& m_oFileItem;
    QStringList m_aLists[ListCount];
    bool m_aValid[ListCount] = {};
};

#endif // QUESSA_GUI_QUESSA_ITEM_SUPPORT_H
