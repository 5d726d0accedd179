#ifndef DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H
#define DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H

#include <ddl/dd/utility/model_observer_utility.h>

#include <algorithm>
#include <memory>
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
    ModelSubjectUtility(const ModelSubjectUtility&) noexcept {}
    ModelSubjectUtility(ModelSubjectUtility&&) noexcept {}
    ModelSubjectUtility& operator=(const ModelSubjectUtility&) { return *this; }
    ModelSubjectUtility& operator=(ModelSubjectUtility&&) noexcept { return *this; }
    /// Notifies nobody and detaches nothing.
    virtual ~ModelSubjectUtility() = default;

    /// Appends the observer unless it is attached already. A null pointer is
    /// ignored.
    void attachObserver(Observer* observer)
    {
        if (observer == nullptr || isAttached(observer)) {
            return;
        }
        if (m_first == nullptr) {
            m_first = observer;
            return;
        }
        if (!m_more) {
            m_more.reset(new std::vector<Observer*>());
        }
        m_more->push_back(observer);
    }

    /// Removes the observer; nothing when it is not attached.
    void detachObserver(Observer* observer)
    {
        if (observer == nullptr) {
            return;
        }
        if (observer == m_first) {
            if (m_more && !m_more->empty()) {
                m_first = m_more->front();
                m_more->erase(m_more->begin());
            } else {
                m_first = nullptr;
            }
            return;
        }
        if (m_more) {
            auto found = std::find(m_more->begin(), m_more->end(), observer);
            if (found != m_more->end()) {
                m_more->erase(found);
            }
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
        if (m_first == nullptr) {
            return;
        }
        if (!m_more || m_more->empty()) {
            // The usual case, one watcher (the holding container): the copy
            // of the list is this one pointer.
            Observer* const only = m_first;
            only->modelChanged(event_code, changed_subject, additional_info);
            return;
        }
        std::vector<Observer*> observers;
        observers.reserve(m_more->size() + 1);
        observers.push_back(m_first);
        observers.insert(observers.end(), m_more->begin(), m_more->end());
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
        revertFor(m_first, subject, refused_name);
        if (m_more) {
            for (size_t index = 0; index < m_more->size(); ++index) {
                revertFor((*m_more)[index], subject, refused_name);
            }
        }
    }

private:
    bool isAttached(const Observer* observer) const
    {
        return observer == m_first
               || (m_more && std::find(m_more->begin(), m_more->end(), observer) != m_more->end());
    }

    static void revertFor(Observer* observer, T& subject, const std::string& refused_name) noexcept
    {
        if (observer == nullptr) {
            return;
        }
        try {
            observer->modelRenameReverted(subject, refused_name);
        } catch (...) {
        }
    }

    // Nearly every model object has one watcher at most (the container that
    // holds it, or the validated definition), and a description has hundreds
    // of thousands of objects: the first observer is kept inline, further
    // ones (rare) in a list of their own. m_first is null only while nobody
    // watches.
    Observer* m_first = nullptr;
    std::unique_ptr<std::vector<Observer*>> m_more;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_MODEL_SUBJECT_UTILITY_H
