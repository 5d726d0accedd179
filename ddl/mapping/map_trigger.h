#ifndef DDL_MAPPING_MAP_TRIGGER_H
#define DDL_MAPPING_MAP_TRIGGER_H

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <string>

namespace ddl {
namespace mapping {

class MapConfiguration;

/// A condition on which a target signal is produced. Triggers are created on
/// the heap and owned by the target whose trigger list holds them; each
/// keeps a plain pointer to its mapping document (the owner), where it looks
/// sources up and leaves its messages.
class MapTriggerBase {
public:
    /// Valid; `config` is not owned and may be null.
    explicit MapTriggerBase(MapConfiguration* config);
    virtual ~MapTriggerBase();

    /// The name of the source signal the trigger depends on; empty when it
    /// depends on none.
    virtual std::string getSourceDependency() const;
    /// Same kind and same settings; owner and valid flag take no part.
    virtual bool isEqual(const MapTriggerBase& other) const = 0;
    /// A new trigger of the same kind with every field copied, owner and
    /// valid flag included; the caller owns it.
    virtual MapTriggerBase* clone() const = 0;

    /// The outcome of the last check.
    bool isValid() const;
    /// The source the trigger names exists in the owner; the message goes to
    /// the owner's error list. The valid flag is not touched.
    tessil::result::Result checkTriggerReferences() const;
    /// The owner's type check of this trigger, stored as the valid flag.
    bool checkTriggerType();
    /// Follows a renamed source: the signal trigger's variable, the data
    /// trigger's source; nothing for a periodic trigger. Always success.
    tessil::result::Result setSourceDependency(const std::string& name);

    /// Reading and writing a `trigger` element of a mapping file.
    static tessil::result::Result createFromDOM(MapConfiguration* config,
                                                const tessil::xml::DOMElement& trigger,
                                                MapTriggerBase*& destination);
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& trigger) const;

protected:
    MapTriggerBase(const MapTriggerBase& other);
    MapTriggerBase& operator=(const MapTriggerBase& other);

    MapConfiguration* m_config;
    bool m_valid;

private:
    // The document re-binds the owner after copies and writes the flag in
    // its checks; a target compares the owner with its own.
    friend class MapConfiguration;
    friend class MapTarget;
};

/// Fires at a fixed period.
class MapPeriodicTrigger : public MapTriggerBase {
public:
    /// Period 0.
    explicit MapPeriodicTrigger(MapConfiguration* config);
    MapPeriodicTrigger(const MapPeriodicTrigger& other);
    MapPeriodicTrigger& operator=(const MapPeriodicTrigger& other);

    bool isEqual(const MapTriggerBase& other) const override;
    MapTriggerBase* clone() const override;

    /// The period in milliseconds.
    double getPeriod() const;
    /// A whole number from 0 to 4294967295 without sign, in "us", "ms" or
    /// "s". A bad period or unit appends its message to the owner's error
    /// list, returns ERR_INVALID_ARG and keeps the old period.
    tessil::result::Result setPeriod(const std::string& period, const std::string& unit);

    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& trigger);

private:
    double m_period;
};

/// Fires when a source signal is received.
class MapSignalTrigger : public MapTriggerBase {
public:
    /// No variable.
    explicit MapSignalTrigger(MapConfiguration* config);
    MapSignalTrigger(const MapSignalTrigger& other);
    MapSignalTrigger& operator=(const MapSignalTrigger& other);

    /// The variable: the name of the source signal.
    std::string getSourceDependency() const override;
    bool isEqual(const MapTriggerBase& other) const override;
    MapTriggerBase* clone() const override;

    /// The source signal's name.
    std::string getVariable() const;
    /// Names a source of the owner. Without owner, or when the owner has no
    /// data definition, ERR_INVALID_STATE; an unknown source is reported,
    /// cleared and answered with ERR_INVALID_ARG. Sets the valid flag.
    tessil::result::Result setVariable(const std::string& signal);
    /// Stores the name as given; always success.
    tessil::result::Result setVariableNoCheck(const std::string& signal);

    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& trigger);

private:
    std::string m_variable;
};

/// Fires when an element of a source signal compares true with a number.
class MapDataTrigger : public MapTriggerBase {
public:
    /// No variable, source or operator; value 0.
    explicit MapDataTrigger(MapConfiguration* config);
    MapDataTrigger(const MapDataTrigger& other);
    MapDataTrigger& operator=(const MapDataTrigger& other);

    /// The source signal's name.
    std::string getSourceDependency() const override;
    bool isEqual(const MapTriggerBase& other) const override;
    MapTriggerBase* clone() const override;

    /// The element path inside the source signal.
    std::string getVariable() const;
    std::string getSource() const;
    /// "less_than", "greater_than", "less_than_equal", "greater_than_equal",
    /// "equal", "not_equal", or empty.
    std::string getOperator() const;
    double getValue() const;

    /// setComparisonNoCheck, then the source must exist in the owner and the
    /// element must fit its type (the owner's type check sets the valid
    /// flag). Without owner, or when the owner has no data definition,
    /// ERR_INVALID_STATE.
    tessil::result::Result setComparison(const std::string& variable,
                                         const std::string& operator_name,
                                         const std::string& value);
    /// Reads "[Signal].[Element]", the operator name and a finite number;
    /// each bad part is reported to the owner and cleared (the value set to
    /// 0), and the result is ERR_INVALID_ARG. The sources are not looked at.
    tessil::result::Result setComparisonNoCheck(const std::string& variable,
                                                const std::string& operator_name,
                                                const std::string& value);
    /// Stores the name as given; always success.
    tessil::result::Result setSourceNoCheck(const std::string& source);

    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& trigger);

private:
    std::string m_variable;
    std::string m_source;
    std::string m_operator;
    double m_value;
};

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_TRIGGER_H
