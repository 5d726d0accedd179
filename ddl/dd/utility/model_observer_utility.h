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

    /// Called when a rename that this observer accepted (its modelChanged for
    /// the rename returned normally) was refused by a later announcement of the
    /// same rename: subject carries its old name again, refused_name is the
    /// name it had taken. Observers that keep something keyed by name put it
    /// back here. Must not throw. Announces nothing.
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
