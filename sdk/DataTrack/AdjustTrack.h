#pragma once
// Adjust events by token: register once per install, login at every start, level-up at every level advance.
// The tokens come from TrackHelper on a scene object. Main thread only.
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

namespace SDPackage {

class AdjustTrack {
public:
    static constexpr const char* kRegisterKey = "AdjustRegister";

    static void Init() { RegisterLogin(); }
    // The register event on the install's first start (the flag is stored first), then the login event.
    static void RegisterLogin();
    static void TrackEventHelper(const std::string& eventId);
    static void TrackLevel();
    // `transactionId` is accepted and not sent.
    static void AdjustIAPTrack(float revenue, const std::string& productId, const std::string& receipt,
                               const std::string& transactionId);
    static void AdjustIAPSubscriptionTrack();
};

// Holds the Adjust event tokens set on its scene object and starts the register and login events.
class TrackHelper : public engine::Component {
public:
    static void Describe(engine::Fields<TrackHelper>& f) {
        f.Add("forceTrackRvn", &TrackHelper::forceTrackRvn)
            .Add("registerId", &TrackHelper::registerId)
            .Add("loginId", &TrackHelper::loginId)
            .Add("adShowId", &TrackHelper::adShowId)
            .Add("adCompleteId", &TrackHelper::adCompleteId)
            .Add("adClickId", &TrackHelper::adClickId)
            .Add("levelUpId", &TrackHelper::levelUpId);
    }

    bool forceTrackRvn = false;
    std::string registerId;
    std::string loginId;
    std::string adShowId;
    std::string adCompleteId;
    std::string adClickId;
    std::string levelUpId;

    static inline std::string LoginId;
    static inline std::string RegisterId;
    static inline std::string AdShowId;
    static inline std::string AdCompleteId;
    static inline std::string AdClickId;
    static inline std::string LevelUpId;
    static inline bool ForceTrackRvn = false;

    static void AdjustTrackLevel() { AdjustTrack::TrackLevel(); }
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace SDPackage
