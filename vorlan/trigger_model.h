#ifndef VORLAN_TRIGGER_MODEL_H
#define VORLAN_TRIGGER_MODEL_H

#include <ddl/mapping/map_configuration.h>

#include <tessil/result/result.h>

#include <QList>
#include <QMap>
#include <QModelIndexList>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace ddl {
namespace mapping {
class MapTriggerBase;
} // namespace mapping
} // namespace ddl

class cApplication;
class QStandardItem;

/// One distinct trigger of the mapping: every trigger object of every target
/// that has the same description. The entry holds the trigger's values as
/// texts and lists the mapping objects that stand for it, without owning
/// them (their targets do). Changing the entry changes all of its objects.
class cTrigger {
public:
    using MapTriggerList = QList<ddl::mapping::MapTriggerBase*>;

    /// Kinds, as the type combo box of the modify dialog lists them.
    static constexpr int TypePeriodic = 0;
    static constexpr int TypeSignal = 1;
    static constexpr int TypeData = 2;
    static constexpr int TypeNone = 3;
    /// The comparator index that stands for no comparator.
    static constexpr int ComparatorNone = 6;

    /// Lists the object and reads the values from it.
    explicit cTrigger(ddl::mapping::MapTriggerBase* pMapTrigger);
    /// An empty entry of the kind named "Periodic", "Signal" or "Data"; any
    /// other text gives kind none.
    explicit cTrigger(const QString& strType);
    /// Deletes no mapping object.
    ~cTrigger();

    cTrigger(const cTrigger&) = delete;
    cTrigger& operator=(const cTrigger&) = delete;

    tessil::result::Result AddMapTrigger(ddl::mapping::MapTriggerBase* pMapTrigger);
    /// Drops the object from the list and deletes it, also when it was not
    /// listed. Call it only once the object has left its target.
    tessil::result::Result RemoveMapTrigger(ddl::mapping::MapTriggerBase* pMapTrigger);
    /// Drops the object from the list without deleting it.
    void ReleaseMapTrigger(ddl::mapping::MapTriggerBase* pMapTrigger);
    /// Deletes every listed object and empties the list.
    void DeleteMapTriggers();
    /// A new object of the entry's kind for the document, listed by the
    /// entry; null for kind none. The caller hands it to a target.
    ddl::mapping::MapTriggerBase* CreateMapTrigger(ddl::mapping::MapConfiguration* pMapping);

    tessil::result::Result SetPeriodic(const QString& strPeriod, const QString& strUnit);
    tessil::result::Result SetSignal(const QString& strSignal);
    tessil::result::Result SetData(const QString& strSignal,
                                   const QString& strElement,
                                   const QString& strComparator,
                                   const QString& strValue);

    /// The values and the description from the first listed object.
    void ReadFromMapTrigger();
    /// ReadFromMapTrigger, unless the first listed object holds what it held
    /// when the entry last read it and no setter ran since: a refresh asks
    /// this of every entry, and few of them change.
    void RefreshFromMapTrigger();
    /// Whether the object's description is the entry's, looked at without
    /// building it where the object holds the first listed object's values.
    bool Describes(const ddl::mapping::MapTriggerBase& oMapTrigger) const;
    void UpdateDescription();

    const QString& GetDescription() const;
    int GetType() const;
    QString GetPeriod() const;
    QString GetUnit() const;
    int GetUnitIndex() const;
    QString GetSignal() const;
    QString GetElement() const;
    int GetComparator() const;
    QString GetValue() const;
    const MapTriggerList& GetMapTriggers() const;
    bool ListsMapTrigger(const ddl::mapping::MapTriggerBase* pMapTrigger) const;

    /// True without objects; else the valid flag of the first one.
    bool IsValid() const;
    /// The reference check of every listed object; messages go to the
    /// document's error list.
    bool CheckReferences() const;
    /// The type check of every listed object, stored as its valid flag.
    void Revalidate();

    /// The description an entry read from the object would have.
    static QString DescriptionOf(const ddl::mapping::MapTriggerBase& oMapTrigger);
    /// The kind of a mapping object, TypeNone for an unknown class.
    static int TypeOf(const ddl::mapping::MapTriggerBase& oMapTrigger);
    /// "Periodic", "Signal", "Data"; the kind's type text.
    static QString TypeText(int nType);
    /// The comparator symbols ("==" ... ">=") in index order.
    static const QStringList& ComparatorSymbols();
    /// A period given in milliseconds as the largest whole unit that shows
    /// it exactly, rounded to whole microseconds: 10 gives 10 "ms", 2000
    /// gives 2 "s", 0.25 gives 250 "us", 0 gives 0 "s".
    static void FormatPeriod(double dMilliseconds, QString& strPeriod, QString& strUnit);

private:
    /// What a description is made of: the kind and the values of a
    /// mapping object as the library stores them.
    struct tObjectValues {
        int nType = TypeNone;
        double dNumber = 0.0;
        std::string strFirst;
        std::string strSecond;
        std::string strThird;

        explicit tObjectValues(const ddl::mapping::MapTriggerBase* pMapTrigger);
        bool operator==(const tObjectValues& oOther) const;
    };

    /// The values must be read again at the next refresh.
    void Touch();

    MapTriggerList m_lstMapTriggers;
    int m_nType = TypeNone;
    QString m_strDescription;
    QString m_strPeriod;
    QString m_strUnit;
    QString m_strSignal;
    QString m_strElement;
    int m_nComparator = ComparatorNone;
    QString m_strOperator;
    QString m_strValue;
    /// The first listed object and its values when they were last read;
    /// no object after a setter or a change of the list.
    const ddl::mapping::MapTriggerBase* m_pReadObject = nullptr;
    tObjectValues m_oReadValues{nullptr};
};

/// The distinct triggers of the mapping document, one row per entry in
/// ascending order of the description, for the trigger dialogs.
///
/// Entries are owned by the model. Every trigger object that a target of the
/// document holds is listed by exactly one entry, which is found by pointer
/// identity; an object is deleted only after it has left every target.
class cTriggerModel : public QStandardItemModel {
    Q_OBJECT

public:
    /// The element paths of a source signal, as the source tree lists them.
    using ElementPathFunction = std::function<QStringList(const QString& strSignal)>;

    /// The application's document, its source tree for element paths.
    cTriggerModel(cApplication* pApplication, QObject* pParent);
    /// A model of the given document (not owned), for use without an
    /// application object.
    cTriggerModel(ddl::mapping::MapConfiguration* pMapping,
                  ElementPathFunction fnElementPaths,
                  QObject* pParent);
    ~cTriggerModel() override;

    cTriggerModel(const cTriggerModel&) = delete;
    cTriggerModel& operator=(const cTriggerModel&) = delete;

    /// One entry per description of the document's trigger objects, then
    /// Update.
    void LoadFromMapping(ddl::mapping::MapConfiguration& oMapping);
    /// Lists the object in the entry of its description, making one when
    /// there is none.
    void AddMapTrigger(ddl::mapping::MapTriggerBase* pMapTrigger);
    /// Deletes the objects that left their targets, follows changed
    /// descriptions, joins entries of equal description, rebuilds the rows
    /// and emits changed.
    void Update();

    /// A new unregistered entry; the caller owns it.
    cTrigger* CreateTrigger(const QString& strType);
    /// Registers the entry unless one with its description exists.
    bool InsertTrigger(cTrigger* pTrigger);
    cTrigger* GetTrigger(const QString& strDescription) const;
    /// The entry that lists this very object, or null.
    cTrigger* FindTrigger(const ddl::mapping::MapTriggerBase* pMapTrigger) const;
    ddl::mapping::MapConfiguration::SourceList GetSources() const;
    QStringList GetElementPaths(const QString& strSignal) const;
    ddl::mapping::MapConfiguration* GetMappingConfiguration() const;

    /// Takes the triggers named by the indexes' texts off every target and
    /// deletes them, then Update.
    bool RemoveTriggers(const QModelIndexList& lstIndexes);
    /// Replaces every trigger of the target by a new object for each named
    /// entry, in the list's order; the old objects are deleted once they
    /// left the target. All or nothing: when the target refuses one, it
    /// keeps the objects it had, in their order, the result is the refusal
    /// and pReasons (when given) gets the document's messages. ERR_NOT_FOUND
    /// when the document has no such target.
    tessil::result::Result SetTargetTriggers(const QString& strTarget,
                                             const QStringList& lstDescriptions,
                                             QStringList* pReasons = nullptr);
    /// Whether the target's triggers are exactly the named ones, in any
    /// order: a selection confirmed as it was changes nothing. False when
    /// the document has no such target.
    bool TargetHasTriggers(const QString& strTarget, const QStringList& lstDescriptions) const;

    void SetRowValid(int nRow, bool bValid);
    /// Deletes every entry, never a mapping object; emits nothing.
    void Clear();
    void RemoveAllRows();

signals:
    void changed();

public slots:
    void onDataChanged(const QModelIndex& oTopLeft, const QModelIndex& oBottomRight);

private:
    class tHeldObjects;

    void SetupHeader();
    /// Update; a reload also puts every entry's objects in the targets'
    /// order.
    void Refresh(bool bReload);
    void PutInTargetOrder(const tHeldObjects& oHeld);
    /// Lists the object in the entry of its description within the map.
    static void AddToEntries(QMap<QString, cTrigger*>& mapEntries,
                             ddl::mapping::MapTriggerBase* pMapTrigger);
    /// Deletes the entry's objects that no target holds any more and marks
    /// the others as listed; true when the entry was left without objects.
    static bool DropDetachedObjects(cTrigger& oTrigger, tHeldObjects& oHeld);
    /// Lets the entry's description follow its objects and takes the objects
    /// whose description is another one off it.
    static void TakeStrays(cTrigger& oTrigger, QList<ddl::mapping::MapTriggerBase*>& lstStray);
    /// Files entries whose description changed under the new one, joining
    /// entries of equal description, and lists the stray objects and the
    /// held objects no entry lists (unless bAllListed says there are none).
    void Regroup(const QList<cTrigger*>& lstMoved,
                 const QList<ddl::mapping::MapTriggerBase*>& lstStray,
                 bool bAllListed);
    /// Checks every entry against the description and makes the rows show
    /// the entries, in the map's order.
    void ShowEntries();
    void RebuildRows();
    /// Whether the row shows the entry as a new row would.
    bool RowShows(int nRow, const cTrigger& oTrigger) const;
    static QList<QStandardItem*> NewRow(const cTrigger& oTrigger);
    /// Deletes every entry, leaving the rows.
    void DeleteEntries();
    /// The valid or invalid colours of a row's first two cells.
    static void ColourCells(const QList<QStandardItem*>& lstCells, bool bValid);

    cApplication* m_pApplication = nullptr;
    ddl::mapping::MapConfiguration* m_pMapping = nullptr;
    ElementPathFunction m_fnElementPaths;
    QMap<QString, cTrigger*> m_mapTriggers;
};

#endif // VORLAN_TRIGGER_MODEL_H
