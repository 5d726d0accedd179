// The validation rules of every kind of item, and the reactions of the
// validation service to additions, renamings and removals.

#include <ddl/dd/validation_info.h>

#include <ddl/dd/alignment.h>
#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {

namespace {

using Dependency = ValidationServiceInfo::Dependency;
using DependencyKind = ValidationServiceInfo::DependencyKind;
using ValidationProblem = ValidationServiceInfo::ValidationProblem;

// Severities given to ValidationProblem. severityOf passes a ValidationLevel's own numeric value
// into this same field, so a referenced item's level becomes the severity of the problem reported
// about it.
constexpr uint8_t error_severity = 1;
constexpr uint8_t warning_severity = 2;

/// The problem text of validation: kind + " ('" + item + "'): " + text.
ValidationProblem makeProblem(uint8_t severity,
                              const char* kind,
                              const std::string& item_name,
                              const std::string& text)
{
    // Example: makeProblem(error_severity, "DataType", "tInt", "x") gives a Problem for item
    // "tInt" with the text "DataType ('tInt'): x". The bare item name is kept apart from the text.
    return ValidationProblem(severity,
                             Problem{item_name, std::string(kind) + " ('" + item_name + "'): " + text});
}

/// The severity of a "has a problem" report is the referenced item's level; a
/// state that has not finished its check yet counts as an error.
uint8_t severityOf(ValidationLevel level)
{
    // Any level other than not_validated is cast to its underlying value unchanged, so it must fit
    // in uint8_t.
    return level == ValidationLevel::not_validated ? error_severity : static_cast<uint8_t>(level);
}

/// Sets a flag for the lifetime of the object, clears it afterwards (also
/// when an exception leaves the rule).
class FlagGuard {
public:
    // The destructor writes false rather than the earlier value. The rules create a guard only
    // after returning early when the flag is already set, so the guard never starts from true
    // there.
    explicit FlagGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagGuard() { _flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    // A reference: the guard must not outlive the ValidationInfo whose flag it holds.
    bool& _flag;
};

/// Checks a unit reference shared by the data type rule and the element rule:
/// adds a predefined base unit of that name when needed, records the
/// dependency and warns about missing or faulty units.
void checkUnitReference(const std::string& unit_name,
                        const std::string& dependent,
                        DependencyKind to_unit,
                        DependencyKind to_base_unit,
                        datamodel::DataDefinition& model,
                        ValidationInfo& state,
                        const char* kind,
                        const std::string& item_name)
{
    // Called first so that a predefined base unit of this name is in the model before the switch
    // asks what the name is. Its result is not needed, because the switch queries the model again.
    findOrAddPredefinedBaseUnit(unit_name, model);
    switch (model.getTypeOfUnit(unit_name)) {
    case TypeOfUnit::base_unit:
        addModelDependency({to_base_unit, dependent, unit_name}, model);
        break;
    case TypeOfUnit::unit: {
        // A unit without a state gets one built from the unit and the model. An existing state is
        // asked to validate, which returns at once when that unit is already validated or its rule
        // is running.
        auto unit = model.getUnits().access(unit_name);
        ValidationInfo* unit_state = getValidationInfo(*unit);
        if (unit_state == nullptr) {
            unit->setInfo(std::make_shared<ValidationInfo>(*unit, model));
            unit_state = getValidationInfo(*unit);
        } else {
            unit_state->validate(*unit, model);
        }
        // Any level other than valid gives the warning, including one not yet final. The
        // dependency is recorded either way, so a later change to the unit reaches this dependent.
        if (unit_state->getLevel() != ValidationLevel::valid) {
            state.addProblem(makeProblem(
                warning_severity, kind, item_name, "The used unit '" + unit_name + "' has a Problem"));
        }
        addModelDependency({to_unit, dependent, unit_name}, model);
        break;
    }
    // The name is neither a unit nor a base unit. Both dependencies are recorded, so that adding a
    // unit or a base unit under this name later re-checks the dependent through rewriteDependents.
    default:
        addModelDependency({to_unit, dependent, unit_name}, model);
        addModelDependency({to_base_unit, dependent, unit_name}, model);
        state.addProblem(makeProblem(
            warning_severity, kind, item_name, "The used unit '" + unit_name + "' is not defined"));
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Rules

void ValidationInfo::validate(const datamodel::Unit& unit, datamodel::DataDefinition& model)
{
    // Units refer only to base units and prefixes, not to other units. A nested call while this
    // rule runs just returns and reports no recursion.
    if (_validated || _in_progress) {
        return;
    }
    // Clears _in_progress however the rule ends. If an exception leaves it, _validated stays
    // false, so the next call checks the unit again.
    FlagGuard running(_in_progress);
    relinkToService(model);
    static const char* const kind = "Unit::RefUnit";
    const std::string& name = unit.getName();
    // A copy: adding a predefined item may make observers touch the unit.
    const std::vector<datamodel::Unit::RefUnit> ref_units = unit.getRefUnits();
    for (const auto& ref_unit : ref_units) {
        const std::string& base_unit = ref_unit.getUnitName();
        // An empty base unit name records no dependency, because there is no name under which a
        // later addition could be found.
        if (base_unit.empty()) {
            addProblem(makeProblem(error_severity, kind, name, "BaseUnit is empty"));
        } else {
            // Recorded even when the base unit is missing, so that adding or renaming a base unit
            // to this name re-checks the unit through itemAddedOrRenamed.
            addModelDependency({ValidationServiceInfo::unit_to_base_unit, name, base_unit}, model);
            // A false result means the name is neither in the model nor one that could be added as
            // predefined, which is an error for the unit.
            if (!findOrAddPredefinedBaseUnit(base_unit, model)) {
                addProblem(makeProblem(error_severity,
                                       kind,
                                       name,
                                       "BaseUnit '" + base_unit + "' is not defined in DataDefinition"));
            }
        }
        const std::string& prefix = ref_unit.getPrefixName();
        if (prefix.empty()) {
            addProblem(makeProblem(error_severity, kind, name, "UnitPrefix is empty"));
        } else {
            // Same pattern as the base unit: the dependency is recorded before the look-up, so a
            // prefix that arrives later re-checks this unit.
            addModelDependency({ValidationServiceInfo::unit_to_prefix, name, prefix}, model);
            if (!findOrAddPredefinedUnitPrefix(prefix, model)) {
                addProblem(makeProblem(error_severity,
                                       kind,
                                       name,
                                       "UnitPrefix '" + prefix + "' is not defined in DataDefinition"));
            }
        }
    }
    // Set only after every reference was checked, so the unit's problems are complete before its
    // level can count as final.
    _validated = true;
}

void ValidationInfo::validate(const datamodel::DataType& data_type, datamodel::DataDefinition& model)
{
    // Same entry guards as the unit rule. A data type refers only to units, which never lead back
    // to data types, so no recursion can arise here.
    if (_validated || _in_progress) {
        return;
    }
    FlagGuard running(_in_progress);
    relinkToService(model);
    static const char* const kind = "DataType";
    const std::string& name = data_type.getName();
    const std::string unit_name = data_type.getUnitName();
    if (!unit_name.empty()) {
        // The type's own name is both the dependent recorded with the unit and the item named in a
        // warning. A unit problem is only a warning, never an error of the type.
        checkUnitReference(unit_name,
                           name,
                           ValidationServiceInfo::data_type_to_unit,
                           ValidationServiceInfo::data_type_to_base_unit,
                           model,
                           *this,
                           kind,
                           name);
    }
    // A bit size of 0 is always an error. No other bit size is checked here.
    if (data_type.getBitSize() == 0) {
        addProblem(makeProblem(
            error_severity, kind, name, "The bit_size of " + name + " is invalid (0 is not valid)"));
    }
    // An absent array size is allowed. Only an array size that is present and equal to 0 is
    // reported, so 1 and upward pass.
    const OptionalSize array_size = data_type.getArraySize();
    if (array_size.isValid() && array_size.getValue() == 0) {
        addProblem(makeProblem(
            error_severity, kind, name, "The array_size of '" + name + "' is invalid (0 is not valid)"));
    }
    _validated = true;
}

void ValidationInfo::validate(const datamodel::EnumType& enum_type, datamodel::DataDefinition& model)
{
    if (_validated || _in_progress) {
        return;
    }
    FlagGuard running(_in_progress);
    relinkToService(model);
    static const char* const kind = "EnumType";
    const std::string& name = enum_type.getName();
    const std::string data_type_name = enum_type.getDataTypeName();
    // An empty data type name gives an error with no dependency recorded. An enum with a name that
    // is missing gets the same text, but with the name quoted.
    if (data_type_name.empty()) {
        addProblem(makeProblem(error_severity, kind, name, "The used data_type is not defined"));
    } else {
        // Recorded before the look-up, so that a data type added later under this name reaches
        // this enum through itemAddedOrRenamed.
        addModelDependency({ValidationServiceInfo::enum_to_data_type, name, data_type_name}, model);
        // The enum only reads the level of the data type's state. It does not run the data type's
        // rule, unlike checkUnitReference, which validates the unit it finds.
        auto data_type = findOrAddPredefinedDataType(data_type_name, model);
        if (!data_type) {
            addProblem(makeProblem(
                error_severity, kind, name, "The used data_type '" + data_type_name + "' is not defined"));
        } else if (const ValidationInfo* data_type_state = getValidationInfo(*data_type)) {
            // Unlike a unit problem in a data type, a data type that is not valid makes this an
            // error of the enum, whatever that data type's own severity is.
            if (data_type_state->getLevel() != ValidationLevel::valid) {
                addProblem(makeProblem(error_severity,
                                       kind,
                                       name,
                                       "The used data_type '" + data_type_name + "' has a problem"));
            }
        } else {
            // A data type that exists but carries no state yet is only a warning, since its
            // validity is unknown.
            addProblem(makeProblem(warning_severity,
                                   kind,
                                   name,
                                   "The used data_type '" + data_type_name
                                       + "' has no validation state"));
        }
    }
    _validated = true;
}

/// Elements of one struct type mostly name a few types many times. Within one
/// run of the struct type's rule, a type found valid is not looked up again
/// while it stays valid, and a dependency is recorded once; both give what
/// the full look-up and the repeated record would.
struct ValidationInfo::ElementTypeMemo {
    // One cached look-up: the type's name, the kind it was found as, and its state pointer. The
    // pointer is only read, never owned.
    struct KnownType {
        std::string name;
        TypeOfType kind;
        const ValidationInfo* state;
    };
    // Holds only types that were valid when cached. It is searched linearly, since one struct
    // names few distinct types.
    std::vector<KnownType> types;
    // Pairs of dependency kind and referenced name already written to the model during this run.
    std::vector<std::pair<DependencyKind, std::string>> recorded;

    const ValidationInfo* stateOf(const std::string& type_name,
                                  TypeOfType& type_kind,
                                  datamodel::DataDefinition& model)
    {
        for (const KnownType& known : types) {
            // The level is read again on every hit. A cached type that has stopped being valid
            // falls through to the full look-up, which reports its current state.
            if (known.name == type_name && known.state->getLevel() == ValidationLevel::valid) {
                type_kind = known.kind;
                return known.state;
            }
        }
        // The final false is passed just as validateElement passes it when it runs without a memo,
        // so both paths look types up in the same way.
        const ValidationInfo* state = getValidationInfoOfType(type_name, type_kind, model, false);
        if (state != nullptr && state->getLevel() == ValidationLevel::valid) {
            // Only valid results are cached. An invalid or missing type is looked up again for
            // each element that names it.
            types.push_back(KnownType{type_name, type_kind, state});
        }
        return state;
    }

    void record(DependencyKind kind,
                const std::string& dependent,
                const std::string& referenced,
                datamodel::DataDefinition& model)
    {
        // The key leaves out the dependent, because within one struct's run the dependent is
        // always that struct's name.
        for (const auto& done : recorded) {
            if (done.first == kind && done.second == referenced) {
                return;
            }
        }
        addModelDependency({kind, dependent, referenced}, model);
        recorded.emplace_back(kind, referenced);
    }
};

void ValidationInfo::validate(const datamodel::StructType& struct_type,
                              datamodel::DataDefinition& model,
                              bool only_last_element)
{
    // Only _validated returns early here. Meeting _in_progress is treated as recursion below,
    // unlike the unit, data type and enum rules.
    if (_validated) {
        return;
    }
    const std::string& name = struct_type.getName();
    // A nested call for the same state while its rule runs means the struct reaches itself through
    // its elements. Setting _validated stops further nested calls, while the outer run still
    // checks its remaining elements and sets the flag again.
    if (_in_progress) {
        addProblem(makeProblem(error_severity,
                               "StructType",
                               name,
                               "Found a recursion! " + name + " uses " + name
                                   + " in recursion somehow!"));
        _validated = true;
        return;
    }
    FlagGuard running(_in_progress);
    const auto& elements = struct_type.getElements();
    // This mode checks only the final element. It skips relinkToService, the memo and the struct's
    // alignment check.
    if (only_last_element) {
        if (elements.cbegin() != elements.cend()) {
            // With no elements there is nothing to check, but the struct is still marked validated
            // below.
            validateElement(struct_type, (*std::prev(elements.cend()))->getName(), model);
        }
    } else {
        relinkToService(model);
        // Names first: checking an element may add items to the model, whose
        // observers must not find the list being walked.
        std::vector<std::string> names;
        // Copying the names makes validateElement look each element up again by name. An element
        // removed in the meantime is skipped there.
        names.reserve(elements.getSize());
        for (auto element = elements.cbegin(); element != elements.cend(); ++element) {
            names.push_back((*element)->getName());
        }
        // The memo lives for this one run. Types cached here are never reused by another struct or
        // by a later run.
        ElementTypeMemo memo;
        memo.types.reserve(names.size());
        memo.recorded.reserve(names.size());
        for (const std::string& element_name : names) {
            validateElement(struct_type, element_name, model, &memo);
        }
        const OptionalSize alignment = struct_type.getAlignment();
        // An absent struct alignment is allowed. A present one must pass isValidAlignment.
        if (alignment.isValid() && !isValidAlignment(alignment.getValue())) {
            addProblem(makeProblem(error_severity,
                                   "StructType",
                                   name,
                                   "The alignment of '" + std::to_string(alignment.getValue())
                                       + "' is invalid!"));
        }
    }
    _validated = true;
}

// The result goes to the struct's own state, not to this object. It runs validateElement whatever
// the flags of that state, and does nothing when the struct has no state.
void ValidationInfo::validate(const datamodel::StructType& struct_type,
                              const datamodel::StructType::Element& element,
                              datamodel::DataDefinition& model)
{
    // The state is side information that validation writes also through a
    // read-only item.
    if (auto* state = const_cast<ValidationInfo*>(getValidationInfo(struct_type))) {
        state->validateElement(struct_type, element.getName(), model);
    }
}

void ValidationInfo::validate(const datamodel::Stream& stream,
                              const datamodel::Stream::Struct& stream_struct,
                              datamodel::DataDefinition& model)
{
    // Like the element overload: the stream's own state checks the one entry, and a stream without
    // a state is left alone.
    if (auto* state = const_cast<ValidationInfo*>(getValidationInfo(stream))) {
        state->validateStreamStruct(stream, stream_struct.getName(), model);
    }
}

void ValidationInfo::validateElement(const datamodel::StructType& struct_type,
                                     const std::string& element_name,
                                     datamodel::DataDefinition& model,
                                     ElementTypeMemo* memo)
{
    // An element no longer in the struct is skipped silently, with no problem and no dependency.
    auto element = struct_type.getElements().get(element_name);
    if (!element) {
        return;
    }
    static const char* const kind = "StructType::Element";
    const std::string& struct_name = struct_type.getName();
    // Only problems name the element.
    const auto item_name = [&struct_name, &element_name] { return struct_name + "." + element_name; };
    const std::string& type_name = element->getTypeName();
    // With a memo, a dependency already recorded in this run is not written again. Without one,
    // each call writes it to the model.
    const auto record = [&](DependencyKind dependency_kind) {
        if (memo != nullptr) {
            memo->record(dependency_kind, struct_name, type_name, model);
        } else {
            addModelDependency({dependency_kind, struct_name, type_name}, model);
        }
    };

    TypeOfType type_kind = TypeOfType::none;
    const ValidationInfo* type_state = memo != nullptr
                                           ? memo->stateOf(type_name, type_kind, model)
                                           : getValidationInfoOfType(type_name, type_kind, model, false);
    if (type_state != nullptr) {
        // Maps the found kind to the dependency: data_type to struct_to_data_type, enum_type to
        // struct_to_enum_type, and any other kind to struct_to_struct_type.
        const DependencyKind dependency_kind = type_kind == TypeOfType::data_type
                                                   ? ValidationServiceInfo::struct_to_data_type
                                                   : type_kind == TypeOfType::enum_type
                                                         ? ValidationServiceInfo::struct_to_enum_type
                                                         : ValidationServiceInfo::struct_to_struct_type;
        record(dependency_kind);
        const ValidationLevel level = type_state->getLevel();
        if (level != ValidationLevel::valid) {
            // The severity follows the referenced type's level through severityOf, so a type that
            // is only warned about gives this element a warning, not an error.
            addProblem(makeProblem(
                severityOf(level), kind, item_name(), "The used data type '" + type_name + "' has a problem"));
        }
    } else if (type_name.empty()) {
        // An empty type name records nothing, so no later addition re-checks the struct for this
        // element.
        addProblem(makeProblem(error_severity, kind, item_name(), "The used data_type is not set"));
    } else {
        // Recorded under every kind the name could take, so that the struct
        // type is checked and laid out again when such a type arrives.
        record(ValidationServiceInfo::struct_to_data_type);
        record(ValidationServiceInfo::struct_to_enum_type);
        record(ValidationServiceInfo::struct_to_struct_type);
        addProblem(makeProblem(error_severity,
                               kind,
                               item_name(),
                               "The used data_type '" + type_name + "' is not defined in DataDefinition"));
    }

    const std::string& unit_name = element->getUnitName();
    if (!unit_name.empty()) {
        // The unit is recorded under the struct's name, but any warning names the element as
        // "struct.element".
        checkUnitReference(unit_name,
                           struct_name,
                           ValidationServiceInfo::struct_to_unit,
                           ValidationServiceInfo::struct_to_base_unit,
                           model,
                           *this,
                           kind,
                           item_name());
    }

    const ArraySize& array_size = element->getArraySize();
    // A dynamic size must name an element of the same struct. Only its existence is checked, not
    // its type or its position.
    if (array_size.isDynamic()) {
        if (!struct_type.getElements().get(array_size.getArraySizeElementName())) {
            addProblem(makeProblem(error_severity,
                                   kind,
                                   item_name(),
                                   "The array_size_element_name '" + array_size.getArraySizeElementName()
                                       + "' element does not exist!"));
        }
    } else if (array_size.getArraySizeValue() == 0) {
        addProblem(makeProblem(error_severity, kind, item_name(), "The array_size with 0 is invalid!"));
    }

    const std::string& value = element->getValue();
    if (!value.empty()) {
        // The value is only allowed when the element's type is an enum type of the model. Example:
        // type "E" with value "on" passes only if E has an element named "on".
        auto enum_type = model.getEnumTypes().get(type_name);
        if (!enum_type) {
            addProblem(makeProblem(
                error_severity, kind, item_name(), "The value is set, but the type is not an enum_type!"));
        } else if (!enum_type->getElements().contains(value)) {
            addProblem(makeProblem(error_severity,
                                   kind,
                                   item_name(),
                                   "The value is set to '" + value + "' but this element is not in enum_type '"
                                       + type_name + "'!"));
        }
    }

    // Each element's alignment is checked, whatever the struct's own alignment is.
    const size_t alignment = element->getAlignment();
    if (!isValidAlignment(alignment)) {
        addProblem(makeProblem(error_severity,
                               kind,
                               item_name(),
                               "The alignment with '" + std::to_string(alignment) + "' is invalid!"));
    }
}

namespace {

// Counts outermost passes on this thread. thread_local keeps passes on different threads, and
// their cycle records, apart.
thread_local uint64_t pass_counter = 0;
// Nesting depth of live ValidationPass objects. Only the step from 0 to 1 starts a new pass.
thread_local unsigned pass_depth = 0;

/// A cycle of stream meta type parents met in the running pass, with the
/// member at which it closed last.
struct CycleRecord {
    // The member that currently carries the recursion error for this cycle, with the name and
    // parent name that go into that error.
    ValidationInfo* closer;
    std::string name;
    std::string parent_name;
};

/// How a stream meta type checked in the running pass reaches a cycle: as a
/// member, or through a tail that enters the cycle at `entry`.
struct CycleLink {
    // Index into cycles. member is true for states on the cycle, and then the entry fields are
    // empty. A tail uses entry, entry_name and entry_parent_name to find where it joins the cycle.
    size_t cycle;
    bool member;
    ValidationInfo* entry;
    std::string entry_name;
    std::string entry_parent_name;
};

// Both are cleared only when an outermost pass starts. The map is keyed by state pointer, so the
// states must stay alive for the whole pass.
thread_local std::vector<CycleRecord> cycles;
thread_local std::unordered_map<const ValidationInfo*, CycleLink> cycle_links;

const char* const stream_meta_type_kind = "StreamMetaType";

ValidationProblem recursionProblem(const std::string& name)
{
    return makeProblem(error_severity,
                       stream_meta_type_kind,
                       name,
                       "Found a recursion! " + name + " uses " + name + "as parent in recursion somehow!");
}

// A parent with a problem is only a warning for its child, whatever the parent's own severity.
ValidationProblem parentProblem(const std::string& name, const std::string& parent_name)
{
    return makeProblem(
        warning_severity, stream_meta_type_kind, name, "The used parent '" + parent_name + "' has a problem");
}

} // namespace

ValidationPass::ValidationPass()
{
    // Nested passes share the outer pass's number and records. Example: with pass_counter at 4, an
    // outer pass makes it 5, and an inner one created meanwhile leaves it at 5.
    if (pass_depth++ == 0) {
        ++pass_counter;
        cycles.clear();
        cycle_links.clear();
    }
}

ValidationPass::~ValidationPass()
{
    // The counter is not lowered, so a later pass always gets a new number and never matches an
    // older _checked_pass.
    --pass_depth;
}

uint64_t ValidationPass::current()
{
    // Outside any pass this is 0. States stamped then never count as checked in a pass.
    return pass_depth == 0 ? 0 : pass_counter;
}

bool ValidationInfo::checkedInThisPass() const
{
    // 0 means never stamped inside a pass. Outside a pass both sides could be 0, which the first
    // test rules out.
    return _checked_pass != 0 && _checked_pass == ValidationPass::current();
}

void ValidationInfo::closeCycleAt(const std::string& name,
                                  const std::string& parent_name,
                                  datamodel::DataDefinition& model)
{
    // Checking a member of a cycle anew walks the cycle round to the member
    // again: the member gets the recursion error, the others only the
    // warning about their parent. The cycle was walked in this pass already,
    // so only the member where it closed before and this one change.
    const CycleLink& link = cycle_links.at(this);
    // at() throws if this state has no link. Both callers reach this only with a state linked as a
    // cycle member: the member test in the meta type rule, or an entry that linkToCycle took from
    // a member.
    CycleRecord& record = cycles[link.cycle];
    // The member that held the closing role before gets only the parent warning and is marked
    // validated. The role then moves to this state.
    if (record.closer != this) {
        record.closer->relinkToService(model);
        record.closer->addProblem(parentProblem(record.name, record.parent_name));
        record.closer->_validated = true;
    }
    relinkToService(model);
    // This state gets both the recursion error and the warning about its own parent, as the member
    // where a walk through the cycle ends.
    addProblem(recursionProblem(name));
    addProblem(parentProblem(name, parent_name));
    _validated = true;
    // Example: A and B are each other's parent, and the cycle first closed at A. When B is checked
    // again in the same pass, A gets the parent warning and B becomes the closer.
    record = {this, name, parent_name};
}

void ValidationInfo::linkToCycle(const std::vector<ChainFrame>& frames,
                                 ValidationInfo* cycle_closer,
                                 ValidationInfo* stopped_at,
                                 const datamodel::StreamMetaType& last,
                                 datamodel::DataDefinition& model)
{
    // Remembers for the rest of the pass which checked members form a cycle
    // and where the tails leading into it enter it; a tail that stops at a
    // checked member enters the cycle again, as a walk up to it would.
    size_t tail_end = frames.size();
    // cycle indexes into cycles. The entry fields stay empty for cycle members and name the
    // joining point for tail frames.
    size_t cycle = 0;
    ValidationInfo* entry = nullptr;
    std::string entry_name;
    std::string entry_parent_name;
    if (cycle_closer != nullptr) {
        // The closer was pushed earlier on this walk. Frames from its index on form the cycle, and
        // frames before it are the tail that led into it.
        for (size_t index = 0; index < frames.size(); ++index) {
            if (frames[index].state == cycle_closer) {
                tail_end = index;
                break;
            }
        }
        // If the closer is not among this walk's frames, no cycle is recorded and no frame is
        // linked.
        if (tail_end == frames.size()) {
            return;
        }
        cycle = cycles.size();
        entry = cycle_closer;
        entry_name = frames[tail_end].name;
        entry_parent_name = frames[tail_end].parent_name;
        // The new cycle starts with the state the walk found in progress as its closer. That state
        // received the recursion error in the loop.
        cycles.push_back({entry, entry_name, entry_parent_name});
        for (size_t index = tail_end; index < frames.size(); ++index) {
            cycle_links[frames[index].state] = {cycle, true, nullptr, {}, {}};
        }
    } else if (stopped_at != nullptr) {
        auto link = cycle_links.find(stopped_at);
        if (link == cycle_links.end()) {
            return;
        }
        const CycleLink found = link->second;
        cycle = found.cycle;
        // Reaching a member directly makes it the entry. last is the parent item the walk ended
        // on, so its name and parent name describe that member.
        if (found.member) {
            entry = stopped_at;
            entry_name = last.getName();
            entry_parent_name = last.getParent();
        } else {
            entry = found.entry;
            entry_name = found.entry_name;
            entry_parent_name = found.entry_parent_name;
        }
        // The cycle is closed again at the entry, as if the walk had gone on round the cycle.
        entry->closeCycleAt(entry_name, entry_parent_name, model);
    } else {
        return;
    }
    // All frames before tail_end become tails into this cycle. In the stopped_at case that is
    // every frame of this walk.
    for (size_t index = 0; index < tail_end; ++index) {
        cycle_links[frames[index].state] = {cycle, false, entry, entry_name, entry_parent_name};
    }
}

void ValidationInfo::validate(const datamodel::StreamMetaType& stream_meta_type,
                              datamodel::DataDefinition& model)
{
    // Unlike the struct rule, an in-progress state does not return here. The walk below reports it
    // as recursion.
    if (_validated) {
        return;
    }
    // A cycle member that is no longer validated but was checked in this pass closes the cycle at
    // itself instead of walking round it again.
    if (!_in_progress && checkedInThisPass()) {
        auto link = cycle_links.find(this);
        if (link != cycle_links.end() && link->second.member) {
            closeCycleAt(stream_meta_type.getName(), stream_meta_type.getParent(), model);
            return;
        }
    }
    // Each member of the parent chain checks its parent first. The chain is
    // walked with an explicit stack, so a chain of any length cannot exhaust
    // the call stack: the walk does what each member does before its parent
    // is checked, the unwinding what it does afterwards, root first. Within a
    // pass a parent checked before is not checked again (see ValidationPass).
    std::vector<ChainFrame> frames;
    // Only matters when an exception leaves the walk. On the normal path the unwinding loop below
    // has already cleared every flag.
    struct ClearOnExit {
        std::vector<ChainFrame>& frames;
        ~ClearOnExit()
        {
            for (auto& frame : frames) {
                frame.state->_in_progress = false;
            }
        }
    } clear_on_exit{frames};

    ValidationInfo* state = this;
    const datamodel::StreamMetaType* item = &stream_meta_type;
    // Keeps the current parent item alive while item points into it.
    std::shared_ptr<datamodel::StreamMetaType> held;
    ValidationInfo* cycle_closer = nullptr;
    ValidationInfo* stopped_at = nullptr;
    while (!state->_validated) {
        // A state met again while still in progress means the parent chain loops. It gets the
        // recursion error, is marked validated and becomes the closer. Example: A's parent is B
        // and B's parent is A, so the frames are A and B, and the walk meets A again.
        if (state->_in_progress) {
            state->addProblem(recursionProblem(item->getName()));
            state->_validated = true;
            cycle_closer = state;
            break;
        }
        state->_in_progress = true;
        state->relinkToService(model);
        // parent_state starts as null and is filled in only once a parent is found. A root or a
        // missing parent therefore adds no parent warning in the unwinding.
        frames.push_back({state, item->getName(), item->getParent(), nullptr});
        ChainFrame& frame = frames.back();
        if (frame.parent_name.empty()) {
            break;
        }
        // Recorded before the look-up, so a parent added or renamed to this name later re-checks
        // this child through itemAddedOrRenamed.
        addModelDependency({ValidationServiceInfo::stream_meta_type_to_parent, frame.name, frame.parent_name},
                           model);
        auto parent = model.getStreamMetaTypes().access(frame.parent_name);
        if (!parent) {
            state->addProblem(makeProblem(error_severity,
                                          stream_meta_type_kind,
                                          frame.name,
                                          "The parent stream meta type '" + frame.parent_name
                                              + "' is not defined"));
            // The walk ends here. Frames further up are not visited, and this state keeps only the
            // error about the missing parent.
            break;
        }
        ValidationInfo* parent_state = getValidationInfo(*parent);
        // A parent without a state gets a new one. A parent not checked in this pass is reset so
        // that its rule runs again now. A parent checked in this pass keeps its result and is
        // noted in stopped_at, and the loop ends there while that parent stays validated.
        if (parent_state == nullptr) {
            parent->setInfo(std::make_shared<ValidationInfo>());
            parent_state = getValidationInfo(*parent);
        } else if (!parent_state->checkedInThisPass()) {
            parent_state->reset();
        } else {
            stopped_at = parent_state;
        }
        frame.parent_state = parent_state;
        state = parent_state;
        held = parent;
        item = held.get();
    }
    // The cycle bookkeeping is kept only inside a pass, because the records are cleared only when
    // a pass starts.
    if (ValidationPass::current() != 0) {
        linkToCycle(frames, cycle_closer, stopped_at, *item, model);
    }

    // Root first, so each frame's parent already has its final level when the frame reads it. In
    // the A and B example, B gets the parent warning when A's level is not valid.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (frame->parent_state != nullptr && frame->parent_state->getLevel() != ValidationLevel::valid) {
            frame->state->addProblem(parentProblem(frame->name, frame->parent_name));
        }
        frame->state->_in_progress = false;
        frame->state->_validated = true;
        // Stamped with 0 outside a pass, so such results are never reused as checked in a pass.
        frame->state->_checked_pass = ValidationPass::current();
    }
}

void ValidationInfo::validate(const datamodel::Stream& stream, datamodel::DataDefinition& model)
{
    // Same entry guards as the unit rule. A nested call while the stream is checked just returns.
    if (_validated || _in_progress) {
        return;
    }
    FlagGuard running(_in_progress);
    relinkToService(model);
    static const char* const kind = "Stream";
    const std::string& name = stream.getName();
    const std::string type_name = stream.getStreamTypeName();

    TypeOfType type_kind = TypeOfType::none;
    // Passes true as the last argument, where validateElement passes false, so a stream's type is
    // looked up differently from an element's type.
    const ValidationInfo* type_state = getValidationInfoOfType(type_name, type_kind, model, true);
    if (type_state != nullptr) {
        // A stream meta type is recorded as such. Any other kind that was found is recorded as a
        // struct type.
        addModelDependency({type_kind == TypeOfType::stream_meta_type
                                ? ValidationServiceInfo::stream_to_stream_meta_type
                                : ValidationServiceInfo::stream_to_struct_type,
                            name,
                            type_name},
                           model);
        const ValidationLevel level = type_state->getLevel();
        if (level != ValidationLevel::valid) {
            addProblem(makeProblem(
                severityOf(level), kind, name, "The set type '" + type_name + "' has a problem"));
        }
    } else if (type_name.empty()) {
        addProblem(makeProblem(error_severity, kind, name, "The type is not set"));
    } else {
        // An unknown name is recorded under both kinds, so the stream is re-checked when either a
        // struct type or a stream meta type arrives under it.
        addModelDependency({ValidationServiceInfo::stream_to_struct_type, name, type_name}, model);
        addModelDependency({ValidationServiceInfo::stream_to_stream_meta_type, name, type_name}, model);
        addProblem(makeProblem(
            error_severity, kind, name, "The set type '" + type_name + "' is not defined in DataDefinition"));
    }

    // Names are copied first, and each entry is looked up again by name in validateStreamStruct.
    // An entry that is gone by then is skipped.
    std::vector<std::string> struct_names;
    const auto& structs = stream.getStructs();
    for (auto entry = structs.cbegin(); entry != structs.cend(); ++entry) {
        struct_names.push_back((*entry)->getName());
    }
    for (const std::string& struct_name : struct_names) {
        validateStreamStruct(stream, struct_name, model);
    }
    _validated = true;
}

void ValidationInfo::validateStreamStruct(const datamodel::Stream& stream,
                                          const std::string& struct_name,
                                          datamodel::DataDefinition& model)
{
    // An entry no longer in the stream is skipped with no problem and no dependency.
    auto entry = stream.getStructs().get(struct_name);
    if (!entry) {
        return;
    }
    static const char* const kind = "Stream::Struct";
    const std::string item_name = stream.getName() + "." + struct_name;
    const std::string type_name = entry->getTypeName();

    // The struct rule runs in full, so its level is final before it is read below. A struct
    // without a state gets a new one first.
    auto struct_type = model.getStructTypes().access(type_name);
    ValidationInfo* type_state = nullptr;
    if (struct_type) {
        type_state = getValidationInfo(*struct_type);
        if (type_state == nullptr) {
            struct_type->setInfo(std::make_shared<ValidationInfo>());
            type_state = getValidationInfo(*struct_type);
        }
        type_state->validate(*struct_type, model, false);
    }
    // Recorded whether or not the struct exists, even for an empty name, so a struct added later
    // re-checks the stream.
    addModelDependency({ValidationServiceInfo::stream_to_struct_type, stream.getName(), type_name}, model);
    if (!struct_type) {
        // The text depends on the name. An empty name reports that the type is not set, and any
        // other name reports it as not defined.
        addProblem(makeProblem(error_severity,
                               kind,
                               item_name,
                               type_name.empty()
                                   ? std::string("The type is not set")
                                   : "The set type '" + type_name + "' is not defined in DataDefinition"));
        return;
    }
    const ValidationLevel level = type_state->getLevel();
    if (level != ValidationLevel::valid) {
        // The severity follows the struct's level through severityOf, as for elements.
        addProblem(makeProblem(
            severityOf(level), kind, item_name, "The set type '" + type_name + "' has a problem"));
    }
}

// ---------------------------------------------------------------------------
// Reactions

namespace {

/// Clears the service's change tracking while the references of one dependent
/// are rewritten, and sets it again however the rewrite ends.
class TrackingPause {
public:
    explicit TrackingPause(ValidationServiceInfo& service) : _service(service)
    {
        // The destructor turns tracking on rather than restoring its earlier state.
        // rewriteDependents creates one pause per dependent, never nested.
        _service.setChangeTracking(false);
    }
    ~TrackingPause() { _service.setChangeTracking(true); }
    TrackingPause(const TrackingPause&) = delete;
    TrackingPause& operator=(const TrackingPause&) = delete;

private:
    ValidationServiceInfo& _service;
};

/// The dependents recorded under name, taken out of the records.
OrderedNameSet takeOut(ValidationServiceInfo& service, DependencyKind kind, const std::string& name)
{
    // The name's set is moved out and its key erased. A re-check of each dependent records its
    // current dependencies again.
    auto& records = service.getRecords(kind);
    auto found = records.find(name);
    if (found == records.end()) {
        return {};
    }
    OrderedNameSet taken = std::move(found->second);
    records.erase(found);
    return taken;
}

template <typename Map>
void recheckRemoved(ValidationServiceInfo& service,
                    DependencyKind kind,
                    const std::string& name,
                    Map& dependents,
                    datamodel::DataDefinition& model)
{
    // Taken out before the loop, so the re-checks write into fresh records instead of the set
    // being walked.
    const OrderedNameSet names = takeOut(service, kind, name);
    for (const std::string& dependent : names) {
        revalidate(dependents.access(dependent), model);
    }
}

void prune(ValidationServiceInfo& service,
           std::initializer_list<DependencyKind> kinds,
           const std::string& name)
{
    for (DependencyKind kind : kinds) {
        // Drops this name as a dependent from each listed record kind, leaving the records under
        // other names as they are.
        ValidationServiceInfo::removeDependent(name, service.getRecords(kind));
    }
}

void renameOwn(ValidationServiceInfo& service,
               std::initializer_list<DependencyKind> kinds,
               const std::string& old_name,
               const std::string& new_name)
{
    for (DependencyKind kind : kinds) {
        // Moves this item's own entries as a dependent from the old name to the new one in each
        // listed kind.
        ValidationServiceInfo::renameDependent(old_name, new_name, service.getRecords(kind));
    }
}

/// For each dependent recorded under old_name: with change tracking cleared,
/// rewrite its references (when the model still holds it) and re-check it.
template <typename Map, typename Rewrite>
void rewriteDependents(ValidationServiceInfo& service,
                       DependencyKind kind,
                       const std::string& old_name,
                       const std::string& new_name,
                       Map& dependents,
                       datamodel::DataDefinition& model,
                       Rewrite rewrite,
                       bool recheck = true)
{
    // Taken before the loop, so the re-checks below cannot change the set being walked.
    const OrderedNameSet names =
        ValidationServiceInfo::takeDependents(service.getRecords(kind), old_name, new_name);
    for (const std::string& dependent_name : names) {
        auto dependent = dependents.access(dependent_name);
        // A dependent that is no longer in the model is skipped with no rewrite and no re-check.
        if (!dependent) {
            continue;
        }
        {
            // Tracking stays off for both the rewrite and the re-check of this one dependent, and
            // is turned on again before the next dependent.
            TrackingPause pause(service);
            rewrite(*dependent);
            if (recheck) {
                revalidate(dependent, model);
            }
        }
    }
}

void rewriteElementTypes(datamodel::StructType& struct_type,
                         const std::string& old_name,
                         const std::string& new_name)
{
    // On an addition old and new names are equal, so nothing is rewritten and the dependents are
    // only re-checked.
    if (old_name == new_name) {
        return;
    }
    auto& elements = struct_type.getElements();
    // Every element naming the old type is changed, since one struct may use the type in many
    // elements.
    for (auto element = elements.begin(); element != elements.end(); ++element) {
        if ((*element)->getTypeName() == old_name) {
            (*element)->setTypeName(new_name);
        }
    }
}

void rewriteElementUnits(datamodel::StructType& struct_type,
                         const std::string& old_name,
                         const std::string& new_name)
{
    // Same rule as rewriteElementTypes: equal names mean an addition, which needs no rewrite.
    if (old_name == new_name) {
        return;
    }
    auto& elements = struct_type.getElements();
    for (auto element = elements.begin(); element != elements.end(); ++element) {
        if ((*element)->getUnitName() == old_name) {
            (*element)->setUnitName(new_name);
        }
    }
}

using RefUnit = datamodel::Unit::RefUnit;

/// The references of unit after renaming old_name to new_name in the part
/// that select() returns (base unit or prefix).
template <typename Select, typename Make>
std::vector<std::pair<RefUnit, RefUnit>> refUnitRewrites(const datamodel::Unit& unit,
                                                         const std::string& old_name,
                                                         Select select,
                                                         Make make)
{
    // Pairs each reference to rewrite with its replacement. Power and the unchanged part are kept
    // by make.
    std::vector<std::pair<RefUnit, RefUnit>> rewrites;
    for (const RefUnit& ref_unit : unit.getRefUnits()) {
        if (select(ref_unit) == old_name) {
            rewrites.emplace_back(ref_unit, make(ref_unit));
        }
    }
    return rewrites;
}

/// Refuses, before anything is changed, a rename that would give one of the
/// units two references with the same base unit and prefix; the model would
/// refuse the second reference only after the first one was removed.
template <typename Select, typename Make>
void checkRefUnitRewrites(ValidationServiceInfo& service,
                          DependencyKind kind,
                          const std::string& old_name,
                          const std::string& new_name,
                          datamodel::DataDefinition& model,
                          Select select,
                          Make make)
{
    // An addition changes no references, so no duplicate can arise.
    if (old_name == new_name) {
        return;
    }
    const auto* records = service.findRecords(kind);
    if (records == nullptr) {
        return;
    }
    auto found = records->find(old_name);
    if (found == records->end()) {
        return;
    }
    // Checks every unit recorded under the old name. Units no longer in the model are skipped.
    for (const std::string& unit_name : found->second) {
        auto unit = model.getUnits().get(unit_name);
        if (!unit) {
            continue;
        }
        for (const auto& rewrite : refUnitRewrites(*unit, old_name, select, make)) {
            const RefUnit& target = rewrite.second;
            // The target is compared with all the unit's current references, the ones about to be
            // rewritten included, and power is ignored. Example: references (base a, prefix k) and
            // (base b, prefix k), with base a renamed to b, give target (b, k), which already
            // exists, so the rename throws before anything changes.
            for (const RefUnit& existing : unit->getRefUnits()) {
                if (existing.getUnitName() == target.getUnitName()
                    && existing.getPrefixName() == target.getPrefixName()) {
                    throw Error("Unit::addRefUnit",
                                {target.getUnitName(),
                                 std::to_string(target.getPower()),
                                 target.getPrefixName()},
                                "RefUnit already defined");
                }
            }
        }
    }
}

template <typename Select, typename Make>
void rewriteRefUnits(datamodel::Unit& unit, const std::string& old_name, Select select, Make make)
{
    // Each reference is removed before its replacement is added, one pair at a time.
    for (const auto& rewrite : refUnitRewrites(unit, old_name, select, make)) {
        unit.removeRefUnit(rewrite.first);
        unit.addRefUnit(rewrite.second);
    }
}

// Selectors of the part of a reference that a rename touches: the base unit name or the prefix
// name.
const auto base_unit_of = [](const RefUnit& ref_unit) -> const std::string& {
    return ref_unit.getUnitName();
};
const auto prefix_of = [](const RefUnit& ref_unit) -> const std::string& {
    return ref_unit.getPrefixName();
};

} // namespace

// Removal: prune the removed item's own records, then re-check every dependent
// that referred to it (its records under that name are taken out; the
// re-check records them again).

void ValidationServiceInfo::itemRemoved(const datamodel::BaseUnit& item,
                                        datamodel::DataDefinition& model)
{
    // Base units record no dependencies of their own, so there is nothing to prune. Units, data
    // types and structs that used the name are re-checked.
    const std::string& name = item.getName();
    recheckRemoved(*this, unit_to_base_unit, name, model.getUnits(), model);
    recheckRemoved(*this, data_type_to_base_unit, name, model.getDataTypes(), model);
    recheckRemoved(*this, struct_to_base_unit, name, model.getStructTypes(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::UnitPrefix& item,
                                        datamodel::DataDefinition& model)
{
    // Only units refer to prefixes, so only they are re-checked.
    recheckRemoved(*this, unit_to_prefix, item.getName(), model.getUnits(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::Unit& item, datamodel::DataDefinition& model)
{
    const std::string& name = item.getName();
    // The unit's own references are pruned first. Then data types and structs that used it are
    // re-checked.
    prune(*this, {unit_to_base_unit, unit_to_prefix}, name);
    recheckRemoved(*this, data_type_to_unit, name, model.getDataTypes(), model);
    recheckRemoved(*this, struct_to_unit, name, model.getStructTypes(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::DataType& item,
                                        datamodel::DataDefinition& model)
{
    const std::string& name = item.getName();
    // Enum types and structs that named this data type are re-checked. Their records are written
    // again by their rules.
    prune(*this, {data_type_to_unit, data_type_to_base_unit}, name);
    recheckRemoved(*this, enum_to_data_type, name, model.getEnumTypes(), model);
    recheckRemoved(*this, struct_to_data_type, name, model.getStructTypes(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::EnumType& item,
                                        datamodel::DataDefinition& model)
{
    const std::string& name = item.getName();
    prune(*this, {enum_to_data_type}, name);
    recheckRemoved(*this, struct_to_enum_type, name, model.getStructTypes(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::StructType& item,
                                        datamodel::DataDefinition& model)
{
    const std::string& name = item.getName();
    // Removes all five kinds of the struct's own references. Then structs using it as an element
    // type, and streams using it, are re-checked.
    prune(*this,
          {struct_to_data_type, struct_to_enum_type, struct_to_struct_type, struct_to_unit,
           struct_to_base_unit},
          name);
    recheckRemoved(*this, struct_to_struct_type, name, model.getStructTypes(), model);
    recheckRemoved(*this, stream_to_struct_type, name, model.getStreams(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::StreamMetaType& item,
                                        datamodel::DataDefinition& model)
{
    const std::string& name = item.getName();
    // Pruned as a child first. Then the children that named it as parent are re-checked, followed
    // by the streams typed by it.
    prune(*this, {stream_meta_type_to_parent}, name);
    recheckRemoved(*this, stream_meta_type_to_parent, name, model.getStreamMetaTypes(), model);
    recheckRemoved(*this, stream_to_stream_meta_type, name, model.getStreams(), model);
}

void ValidationServiceInfo::itemRemoved(const datamodel::Stream& item, datamodel::DataDefinition&)
{
    // Nothing refers to a stream, so only its own records are dropped.
    prune(*this, {stream_to_stream_meta_type, stream_to_struct_type}, item.getName());
}

// Addition (old_name is the item's own name) and renaming (old_name is the
// previous name).

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::BaseUnit& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    // Copied, since the make lambda below captures it by reference for the whole function.
    const std::string new_name = item.getName();
    const auto make = [&new_name](const RefUnit& ref_unit) {
        return RefUnit(new_name, ref_unit.getPower(), ref_unit.getPrefixName());
    };
    // Runs before any rewrite, so a refused rename throws while no dependent has been changed yet
    // by this function.
    checkRefUnitRewrites(*this, unit_to_base_unit, old_name, new_name, model, base_unit_of, make);
    rewriteDependents(*this, struct_to_base_unit, old_name, new_name, model.getStructTypes(), model,
                      [&](datamodel::StructType& dependent) {
                          rewriteElementUnits(dependent, old_name, new_name);
                      });
    rewriteDependents(*this, data_type_to_base_unit, old_name, new_name, model.getDataTypes(), model,
                      [&](datamodel::DataType& dependent) {
                          // Only a data type still naming the old unit is changed. On an addition
                          // nothing changes and the type is only re-checked.
                          if (old_name != new_name && dependent.getUnitName() == old_name) {
                              dependent.setUnitName(new_name);
                          }
                      });
    rewriteDependents(*this, unit_to_base_unit, old_name, new_name, model.getUnits(), model,
                      [&](datamodel::Unit& dependent) {
                          // Equal names mean an addition. The unit keeps its references and is
                          // only re-checked.
                          if (old_name != new_name) {
                              rewriteRefUnits(dependent, old_name, base_unit_of, make);
                          }
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::UnitPrefix& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    // Builds the new reference with the new prefix and the same base unit and power.
    const auto make = [&new_name](const RefUnit& ref_unit) {
        return RefUnit(ref_unit.getUnitName(), ref_unit.getPower(), new_name);
    };
    // Refuses a rename that would duplicate a reference before any unit is changed.
    checkRefUnitRewrites(*this, unit_to_prefix, old_name, new_name, model, prefix_of, make);
    rewriteDependents(*this, unit_to_prefix, old_name, new_name, model.getUnits(), model,
                      [&](datamodel::Unit& dependent) {
                          if (old_name != new_name) {
                              rewriteRefUnits(dependent, old_name, prefix_of, make);
                          }
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::Unit& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    // The unit's own records move to the new name before its dependents are rewritten and
    // re-checked.
    renameOwn(*this, {unit_to_base_unit, unit_to_prefix}, old_name, new_name);
    rewriteDependents(*this, struct_to_unit, old_name, new_name, model.getStructTypes(), model,
                      [&](datamodel::StructType& dependent) {
                          rewriteElementUnits(dependent, old_name, new_name);
                      });
    rewriteDependents(*this, data_type_to_unit, old_name, new_name, model.getDataTypes(), model,
                      [&](datamodel::DataType& dependent) {
                          if (old_name != new_name && dependent.getUnitName() == old_name) {
                              dependent.setUnitName(new_name);
                          }
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::DataType& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    renameOwn(*this, {data_type_to_unit, data_type_to_base_unit}, old_name, new_name);
    // The enumeration types announce their own change, which re-checks them.
    const OrderedNameSet enums =
        takeDependents(getRecords(enum_to_data_type), old_name, new_name);
    for (const std::string& enum_name : enums) {
        if (auto enum_type = model.getEnumTypes().access(enum_name)) {
            // On an addition old_name equals new_name, so the setter is called with the name the
            // enum already holds.
            if (enum_type->getDataTypeName() == old_name) {
                enum_type->setDataTypeName(new_name);
            }
        }
    }
    rewriteDependents(*this, struct_to_data_type, old_name, new_name, model.getStructTypes(), model,
                      [&](datamodel::StructType& dependent) {
                          rewriteElementTypes(dependent, old_name, new_name);
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::EnumType& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    renameOwn(*this, {enum_to_data_type}, old_name, new_name);
    rewriteDependents(*this, struct_to_enum_type, old_name, new_name, model.getStructTypes(), model,
                      [&](datamodel::StructType& dependent) {
                          rewriteElementTypes(dependent, old_name, new_name);
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::StructType& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    // All five kinds of the struct's own references move to the new name first.
    renameOwn(*this,
              {struct_to_data_type, struct_to_enum_type, struct_to_struct_type, struct_to_unit,
               struct_to_base_unit},
              old_name,
              new_name);
    rewriteDependents(*this, struct_to_struct_type, old_name, new_name, model.getStructTypes(), model,
                      [&](datamodel::StructType& dependent) {
                          rewriteElementTypes(dependent, old_name, new_name);
                      });
    rewriteDependents(*this, stream_to_struct_type, old_name, new_name, model.getStreams(), model,
                      [&](datamodel::Stream& dependent) {
                          // A stream may name this struct both in its entries and as its stream
                          // type, so both are rewritten.
                          if (old_name == new_name) {
                              return;
                          }
                          auto& structs = dependent.getStructs();
                          for (auto entry = structs.begin(); entry != structs.end(); ++entry) {
                              if ((*entry)->getTypeName() == old_name) {
                                  (*entry)->setTypeName(new_name);
                              }
                          }
                          if (dependent.getStreamTypeName() == old_name) {
                              dependent.setStreamTypeName(new_name);
                          }
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::StreamMetaType& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition& model)
{
    const std::string new_name = item.getName();
    // Moves the meta type's own parent record, then rewrites and re-checks the children that named
    // the old name.
    renameOwn(*this, {stream_meta_type_to_parent}, old_name, new_name);
    rewriteDependents(*this, stream_meta_type_to_parent, old_name, new_name,
                      model.getStreamMetaTypes(), model,
                      [&](datamodel::StreamMetaType& dependent) {
                          if (old_name != new_name && dependent.getParent() == old_name) {
                              dependent.setParent(new_name);
                          }
                      });
    rewriteDependents(*this, stream_to_stream_meta_type, old_name, new_name, model.getStreams(), model,
                      [&](datamodel::Stream& dependent) {
                          // Only the stream type name can refer to a stream meta type, so the
                          // stream's entries are left alone.
                          if (old_name != new_name && dependent.getStreamTypeName() == old_name) {
                              dependent.setStreamTypeName(new_name);
                          }
                      });
}

void ValidationServiceInfo::itemAddedOrRenamed(const datamodel::Stream& item,
                                               const std::string& old_name,
                                               datamodel::DataDefinition&)
{
    // Nothing refers to a stream, so only its own records move to the new name.
    renameOwn(*this, {stream_to_stream_meta_type, stream_to_struct_type}, old_name, item.getName());
}

} // namespace dd
} // namespace ddl
