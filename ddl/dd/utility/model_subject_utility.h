#ifndef DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H
#define DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H

#include <ddl/dd/utility/model_observer_utility.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {

/// The announcing side of the model's synchronous events: an object of type T
/// that announces events of the enumeration EventCode derives from this once
/// per enumeration it announces in.
///
/// The observer pointers do not own their observers. Copies and moves of an
/// object never take its observers along, and assigning to an object keeps the
/// observers of the target: who watches an object is no part of its value.
template <typename T, typename EventCode>
class ModelSubjectUtility {
public:
    using Observer = ModelObserverUtility<T, EventCode>;

    ModelSubjectUtility() = default;
    ModelSubjectUtility(const ModelSubjectUtility&) : m_observers() {}
    ModelSubjectUtility(ModelSubjectUtility&&) noexcept : m_observers() {}
    ModelSubjectUtility& operator=(const ModelSubjectUtility&) { return *this; }
    ModelSubjectUtility& operator=(ModelSubjectUtility&&) noexcept { return *this; }
    /// Notifies nobody and detaches nothing.
    virtual ~ModelSubjectUtility() = default;

    /// Appends the observer unless it is attached already. A null pointer is
    /// ignored.
    void attachObserver(Observer* observer)
    {
        if (observer == nullptr
            || std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
            return;
        }
        m_observers.push_back(observer);
    }

    /// Removes the observer; nothing when it is not attached.
    void detachObserver(Observer* observer)
    {
        auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found != m_observers.end()) {
            m_observers.erase(found);
        }
    }

    /// Calls every observer in attachment order. The pass runs over a copy of
    /// the list, so an observer may attach or detach observers (itself
    /// included) while it is called: one attached during the pass is first
    /// called in the next pass, one detached during the pass is still called in
    /// it if it comes later. An exception of an observer ends the pass and
    /// reaches the caller.
    void notify(EventCode event_code, T& changed_subject, const std::string& additional_info)
    {
        const std::vector<Observer*> observers = m_observers;
        for (Observer* observer : observers) {
            observer->modelChanged(event_code, changed_subject, additional_info);
        }
    }

    /// Tells every observer that a rename it may have accepted was taken back
    /// (see ModelObserverUtility::modelRenameReverted). An observer that throws
    /// anyway is skipped, so the others still restore their state.
    void notifyRenameReverted(T& subject, const std::string& refused_name) noexcept
    {
        // Reverting observers neither attach nor detach, so no copy is needed
        // (and none can fail here).
        for (size_t index = 0; index < m_observers.size(); ++index) {
            try {
                m_observers[index]->modelRenameReverted(subject, refused_name);
            } catch (...) {
            }
        }
    }

private:
    std::vector<Observer*> m_observers;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H
