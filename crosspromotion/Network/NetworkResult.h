#pragma once
#include <string>
#include <utility>

namespace CrossPromotion::Network {

// Outcome of a request: the data on success, a message on failure; never an exception.
template <class T>
struct NetworkResult {
    bool IsSuccess = false;
    T Data{};
    std::string ErrorMessage;  // empty on success

    static NetworkResult Success(T data) {
        NetworkResult r;
        r.IsSuccess = true;
        r.Data = std::move(data);
        return r;
    }
    static NetworkResult Failure(std::string errorMessage) {
        NetworkResult r;
        r.ErrorMessage = std::move(errorMessage);
        return r;
    }
};

}  // namespace CrossPromotion::Network
