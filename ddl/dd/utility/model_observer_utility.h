#ifndef DDL_DD_UTILITY_MODEL_OBSERVER_UTILITY_H
#define DDL_DD_UTILITY_MODEL_OBSERVER_UTILITY_H

#include <string>

namespace ddl {
namespace dd {
namespace utility {

/// The listening side of the model's synchronous events: watches objects of
/// type T that announce events of the enumeration EventCode.
///
/// Destroying an observer does not detach it from anything; whoever derives
/// from this detaches from every subject it watches before it goes away.
template <typename T, typename EventCode>
class ModelObserverUtility {
public:
    ModelObserverUtility() = default;
    ModelObserverUtility(const ModelObserverUtility&) = default;
    ModelObserverUtility(ModelObserverUtility&&) = default;
    ModelObserverUtility& operator=(const ModelObserverUtility&) = default;
    ModelObserverUtility& operator=(ModelObserverUtility&&) = default;
    virtual ~ModelObserverUtility() = default;

    /// Called for every event of a watched subject. Throwing refuses the
    /// change: the notification pass stops and the exception reaches the code
    /// that announced the event.
    virtual void modelChanged(EventCode event_code,
                              T& changed_subject,
                              const std::string& additional_info) = 0;

    /// Called when a rename announced on a watched subject was refused (by
    /// this observer or any other watcher of the rename): subject carries its
    /// old name again, refused_name is the name it had taken. An observer that
    /// followed the rename (a container that re-keyed the subject) puts things
    /// back here; one that did not ignores the call. Must not throw. Announces
    /// nothing.
    virtual void modelRenameReverted(T& subject, const std::string& refused_name)
    {
        (void)subject;
        (void)refused_name;
    }
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_MODEL_OBSERVER_UTILITY_H
