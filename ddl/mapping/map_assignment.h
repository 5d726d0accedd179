#ifndef DDL_MAPPING_MAP_ASSIGNMENT_H
#define DDL_MAPPING_MAP_ASSIGNMENT_H

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <string>
#include <vector>

namespace ddl {
namespace mapping {

/// How one element of a target signal gets its value: a connection to a
/// source signal or one of its elements (optionally through a named
/// transformation), a constant, or one of the functions "simulation_time",
/// "trigger_counter" and "received". The setters keep exactly one kind
/// filled in; whether the names exist is checked by the target and the
/// document, not here.
class MapAssignment {
public:
    /// Every text empty, valid.
    MapAssignment();
    /// The target element path, stored as given.
    explicit MapAssignment(std::string to);

    /// "signal" connects the whole source signal, "signal.path" one of its
    /// elements (everything behind the first point is the path). The whole
    /// text is trimmed; ERR_INVALID_ARG when the signal name is empty.
    tessil::result::Result connect(std::string path);
    /// The trimmed value; ERR_INVALID_ARG when that is empty.
    tessil::result::Result setConstant(std::string value);
    tessil::result::Result setSimulationTimeFunction();
    /// The trimmed modulo, checked when the assignment joins its target.
    tessil::result::Result setTriggerCounterFunction(std::string modulo);
    /// The trimmed source signal; ERR_INVALID_ARG when that is empty.
    tessil::result::Result setReceivedFunction(std::string signal);
    /// Only for a connection of a source element; a blank name sets none.
    tessil::result::Result setTransformation(std::string name);
    tessil::result::Result removeTransformation();

    const std::string& getFrom() const;
    const std::string& getSource() const;
    const std::string& getConstant() const;
    const std::string& getFunction() const;
    const std::string& getModulo() const;
    const std::string& getTo() const;
    const std::string& getTransformation() const;
    /// The outcome of the last check by the target or the document.
    bool isValid() const;

    /// Reading and writing an `assignment` element of a mapping file.
    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& assignment,
                                       std::vector<std::string>& errors);
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& assignment) const;

    /// Compares the seven texts; the valid flag takes no part.
    bool operator==(const MapAssignment& other) const;

private:
    // The checks of the target and of the document set the flag directly.
    friend class MapConfiguration;
    friend class MapTarget;

    /// Empties every value but the function name and the target path.
    void clearValues();

    std::string m_from;
    std::string m_source;
    std::string m_constant;
    std::string m_function;
    std::string m_modulo;
    std::string m_to;
    std::string m_transformation;
    bool m_valid = true;
};

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_ASSIGNMENT_H
