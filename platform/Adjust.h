#pragma once
// Stand-in for the Adjust SDK: events by token, with revenue, product id, purchase token and callback
// parameters. Like the real SDK, an event without a token is refused with a log line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class AdjustEvent {
public:
    explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}
    void SetRevenue(double amount, std::string currency) {
        revenue_ = amount;
        currency_ = std::move(currency);
    }
    void SetProductId(std::string productId) { productId_ = std::move(productId); }
    void SetPurchaseToken(std::string purchaseToken) { purchaseToken_ = std::move(purchaseToken); }
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters_.emplace_back(std::move(key), std::move(value));
    }

    const std::string& EventToken() const { return eventToken_; }
    std::optional<double> Revenue() const { return revenue_; }
    const std::string& Currency() const { return currency_; }
    const std::optional<std::string>& ProductId() const { return productId_; }
    const std::optional<std::string>& PurchaseToken() const { return purchaseToken_; }
    const std::vector<std::pair<std::string, std::string>>& CallbackParameters() const {
        return callbackParameters_;
    }

private:
    std::string eventToken_;
    std::optional<double> revenue_;
    std::string currency_;
    std::optional<std::string> productId_;
    std::optional<std::string> purchaseToken_;
    std::vector<std::pair<std::string, std::string>> callbackParameters_;
};

class Adjust {
public:
    // Any thread.
    static void TrackEvent(const AdjustEvent& event);
};

}  // namespace platform
