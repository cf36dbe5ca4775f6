#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>

#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "crosspromotion/Network/HttpManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace CrossPromotion::Network {

namespace {

// The asset "Security/PwdKey": an RSA public key as <RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent>
// </RSAKeyValue>, both numbers in Base64. Empty: no key.
struct PwdKey {
    std::string rsaPublicKeyXml;
    ENGINE_JSON_RECORD(PwdKey, rsaPublicKeyXml)
};

std::optional<std::string> XmlElement(const std::string& xml, const std::string& name) {
    std::string open = "<" + name + ">";
    std::string close = "</" + name + ">";
    auto begin = xml.find(open);
    if (begin == std::string::npos) return std::nullopt;
    begin += open.size();
    auto end = xml.find(close, begin);
    if (end == std::string::npos) return std::nullopt;
    return xml.substr(begin, end - begin);
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string text) {
    std::string clean;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    size_t padding = 0;
    if (clean.back() == '=') ++padding;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

struct Fail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string OpenSslError(const char* step) {
    unsigned long code = ERR_get_error();
    char text[256] = {0};
    if (code != 0) ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return std::string(step) + (code != 0 ? std::string(": ") + text : std::string());
}

// DES lives in OpenSSL's legacy provider. It is loaded into a library context of our own, so the rest of the
// process keeps the default provider's ciphers only.
OSSL_LIB_CTX* DesContext() {
    static OSSL_LIB_CTX* context = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        if (made != nullptr && OSSL_PROVIDER_load(made, "legacy") != nullptr &&
            OSSL_PROVIDER_load(made, "default") != nullptr) {
            context = made;
        } else {
            OSSL_LIB_CTX_free(made);
        }
    });
    return context;
}

std::optional<std::vector<unsigned char>> RunDes(const std::vector<unsigned char>& bytes,
                                                 const std::vector<unsigned char>& key,
                                                 const std::vector<unsigned char>& iv, bool encrypt) {
    const char* what = encrypt ? "DES加密失败: " : "DES解密失败: ";
    try {
        if (key.size() != 8 || iv.size() != 8) throw Fail("key and IV must be 8 bytes");
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max() - 16))
            throw Fail("data too long");
        OSSL_LIB_CTX* context = DesContext();
        if (context == nullptr) throw Fail("the legacy provider is not available");
        std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
            EVP_CIPHER_fetch(context, "DES-CBC", nullptr), EVP_CIPHER_free);
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
        if (!cipher || !ctx ||
            EVP_CipherInit_ex2(ctx.get(), cipher.get(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) <= 0)
            throw Fail(OpenSslError("cipher setup"));
        std::vector<unsigned char> out(bytes.size() + 16);
        int written = 0;
        int last = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data(), &written, bytes.data(), static_cast<int>(bytes.size())) <=
            0)
            throw Fail(OpenSslError("cipher"));
        if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) <= 0)
            throw Fail(OpenSslError("final block"));  // wrong key or damaged data: the padding does not check
        out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
        return out;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string(what) + error.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<unsigned char>> HttpManager::Encryptor::DesEncrypt(
    const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key,
    const std::vector<unsigned char>& iv) {
    return RunDes(bytes, key, iv, true);
}

std::optional<std::vector<unsigned char>> HttpManager::Encryptor::DesDecrypt(
    const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key,
    const std::vector<unsigned char>& iv) {
    return RunDes(bytes, key, iv, false);
}

std::optional<std::string> HttpManager::Encryptor::RsaEncrypt(const std::string& data) {
    auto key = engine::Resources::LoadSettings<PwdKey>("Security/PwdKey");
    if (!key || key->rsaPublicKeyXml.empty()) {
        engine::Log::Error("未找到RSA公钥文件: Security/PwdKey");
        return std::nullopt;
    }
    try {
        auto modulusText = XmlElement(key->rsaPublicKeyXml, "Modulus");
        auto exponentText = XmlElement(key->rsaPublicKeyXml, "Exponent");
        if (!modulusText || !exponentText) throw Fail("no Modulus or Exponent in the key");
        auto modulus = Base64Decode(*modulusText);
        auto exponent = Base64Decode(*exponentText);
        if (!modulus || !exponent || modulus->empty() || exponent->empty())
            throw Fail("key numbers are not Base64");

        std::unique_ptr<BIGNUM, decltype(&BN_free)> n(
            BN_bin2bn(modulus->data(), static_cast<int>(modulus->size()), nullptr), BN_free);
        std::unique_ptr<BIGNUM, decltype(&BN_free)> e(
            BN_bin2bn(exponent->data(), static_cast<int>(exponent->size()), nullptr), BN_free);
        std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(),
                                                                              OSSL_PARAM_BLD_free);
        if (!n || !e || !build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
            !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
            throw Fail(OpenSslError("key parameters"));
        std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()),
                                                                       OSSL_PARAM_free);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> fromCtx(
            EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY* raw = nullptr;
        if (!params || !fromCtx || EVP_PKEY_fromdata_init(fromCtx.get()) <= 0 ||
            EVP_PKEY_fromdata(fromCtx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
            throw Fail(OpenSslError("public key"));
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(raw, EVP_PKEY_free);

        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_from_pkey(nullptr, pkey.get(), nullptr), EVP_PKEY_CTX_free);
        size_t outLength = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(data.data());
        if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
            EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
            EVP_PKEY_encrypt(ctx.get(), nullptr, &outLength, in, data.size()) <= 0)
            throw Fail(OpenSslError("encrypt setup"));
        std::vector<unsigned char> out(outLength);
        if (EVP_PKEY_encrypt(ctx.get(), out.data(), &outLength, in, data.size()) <= 0)
            throw Fail(OpenSslError("encrypt"));  // e.g. the text is too long for the key
        out.resize(outLength);
        return Base64Encode(out);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("RSA加密失败: ") + error.what());
    }
    return std::nullopt;
}

}  // namespace CrossPromotion::Network
