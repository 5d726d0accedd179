/*
 * Helpers for trigger tests that build a mapping over the shared sample description and attach
 * triggers to its targets. Description loads the model once and every call returns the same model.
 * Fill adds the sources and targets, and the Periodic, Signal and Data builders create triggers
 * tied to the mapping but not yet attached. Put hands a trigger to a named target, so Fill must
 * run before it. CountErrors then checks the mapping's error list.
 */
#ifndef TESTS_VORLAN_TRIGGERS_TRIGGER_FIXTURE_H
#define TESTS_VORLAN_TRIGGERS_TRIGGER_FIXTURE_H

// A small mapping document over the rich sample description: sources Car
// (tCar), Aux (tVec) and "10ms" (tVec, a name that equals a period text),
// targets Out and Pos (tVec), no triggers.

#include <ddl/dd/dd_file.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>

#include <QStringList>

#include <memory>
#include <string>

namespace trigger_fixture {

inline ddl::mapping::MapConfiguration::Description Description()
{
    // The static local parses the file on the first call only, and TEST_DATA_DIR must be defined
    // by the build.
    static const auto pModel = ddl::dd::DDFile::fromXMLFile(
                                   std::string(TEST_DATA_DIR) + "/mapping/rich.description")
                                   .getModel();
    return pModel;
}

inline void Fill(ddl::mapping::MapConfiguration& oMapping)
{
    oMapping.addSource("Car", "tCar");
    oMapping.addSource("Aux", "tVec");
    oMapping.addSource("10ms", "tVec");
    oMapping.addTarget("Out", "tVec");
    oMapping.addTarget("Pos", "tVec");
}

/// The element paths the source tree would list.
inline QStringList ElementPaths(const QString& strSignal)
{
    if (strSignal == "Car") {
        return {"gear", "pos", "pos.x", "pos.y", "speed", "wheels[0]", "wheels[1]"};
    }
    // "10ms" has the same type as Aux, so it gets the same two members; any other name gives an
    // empty list.
    if (strSignal == "Aux" || strSignal == "10ms") {
        return {"x", "y"};
    }
    return {};
}

inline ddl::mapping::MapPeriodicTrigger* Periodic(ddl::mapping::MapConfiguration& oMapping,
                                                  const char* strPeriod,
                                                  const char* strUnit)
{
    // The new trigger is not attached to any target; pass it to Put so that a target owns it.
    auto* pTrigger = new ddl::mapping::MapPeriodicTrigger(&oMapping);
    pTrigger->setPeriod(strPeriod, strUnit);
    return pTrigger;
}

inline ddl::mapping::MapSignalTrigger* Signal(ddl::mapping::MapConfiguration& oMapping,
                                              const char* strSource)
{
    auto* pTrigger = new ddl::mapping::MapSignalTrigger(&oMapping);
    pTrigger->setVariableNoCheck(strSource);
    return pTrigger;
}

inline ddl::mapping::MapDataTrigger* Data(ddl::mapping::MapConfiguration& oMapping,
                                          const char* strVariable,
                                          const char* strOperator,
                                          const char* strValue)
{
    auto* pTrigger = new ddl::mapping::MapDataTrigger(&oMapping);
    pTrigger->setComparisonNoCheck(strVariable, strOperator, strValue);
    return pTrigger;
}

/// Hands the trigger to the target without checks (the target owns it).
inline ddl::mapping::MapTriggerBase* Put(ddl::mapping::MapConfiguration& oMapping,
                                         const char* strTarget,
                                         ddl::mapping::MapTriggerBase* pTrigger)
{
    // The result of getTarget is dereferenced without a check, so the target name must be one
    // added by Fill, such as "Out" or "Pos".
    oMapping.getTarget(strTarget)->appendTrigger(pTrigger);
    return pTrigger;
}

inline int CountErrors(const ddl::mapping::MapConfiguration& oMapping, const std::string& strText)
{
    int nCount = 0;
    for (const std::string& strError : oMapping.getErrorList()) {
        // Only whole-string matches count, so two identical errors give 2 and a longer error that
        // contains the text gives 0.
        nCount += strError == strText ? 1 : 0;
    }
    return nCount;
}

} // namespace trigger_fixture

#endif // TESTS_VORLAN_TRIGGERS_TRIGGER_FIXTURE_H
