// RSA encryption with the key of "Security/PwdKey": a real key made here, the result decrypted again.
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "crosspromotion/Network/HttpManager.h"
#include "engine/core/Log.h"

namespace {

using CrossPromotion::Network::HttpManager;

// Four characters are needed for every three bytes begun, plus the terminating zero that
// EVP_EncodeBlock writes. For a 128-byte modulus that is 4 * 43 + 1 = 173, cut back to the 172
// characters returned.
std::string B64(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    out.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                                   static_cast<int>(bytes.size()))));
    return out;
}

// EVP_DecodeBlock counts padding as decoded zero bytes, so its length is a multiple of 3. A
// 128-byte block comes back as 129 bytes, and its one equals sign takes the last byte off again.
// The text has to be well-formed base64.
std::vector<unsigned char> Unb64(const std::string& text) {
    std::vector<unsigned char> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    size_t pad =
        (text.size() >= 1 && text.back() == '=') + (text.size() >= 2 && text[text.size() - 2] == '=');
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::vector<unsigned char> BigEndian(EVP_PKEY* key, const char* name) {
    // Passing a null pointer makes OpenSSL allocate the number, which this function then has to
    // free.
    BIGNUM* bn = nullptr;
    EXPECT_EQ(EVP_PKEY_get_bn_param(key, name, &bn), 1);
    std::vector<unsigned char> out(static_cast<size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, out.data());
    BN_free(bn);
    return out;
}

class EncryptorTest : public cp_test::CrossPromotionTest {
protected:
    void SetUp() override {
        cp_test::CrossPromotionTest::SetUp();
        // A new key is made for each test. Its 1024 bits give cipher blocks of 128 bytes.
        key_.reset(EVP_RSA_gen(1024));
        ASSERT_NE(key_, nullptr);
    }
    void WriteKey(const std::string& xml) {
        engine::Json asset = {{"rsaPublicKeyXml", xml}};
        testsupport::WriteFile(TempDir() / "assets" / "Security" / "PwdKey.json", engine::Dump(asset));
        // Tests rewrite the key several times, and a cached asset would keep the previous one in
        // use.
        engine::Resources::ClearCache();
    }
    std::string PublicXml() {
        return "<RSAKeyValue><Modulus>" + B64(BigEndian(key_.get(), OSSL_PKEY_PARAM_RSA_N)) +
               "</Modulus><Exponent>" + B64(BigEndian(key_.get(), OSSL_PKEY_PARAM_RSA_E)) +
               "</Exponent></RSAKeyValue>";
    }
    std::string Decrypt(const std::string& base64) {
        auto cipher = Unb64(base64);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr), EVP_PKEY_CTX_free);
        EXPECT_GT(EVP_PKEY_decrypt_init(ctx.get()), 0);
        EXPECT_GT(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING), 0);
        size_t length = 0;
        // The first call, without an output buffer, only gives an upper bound for the length. The
        // second stores the true length, to which the string is then cut.
        EXPECT_GT(EVP_PKEY_decrypt(ctx.get(), nullptr, &length, cipher.data(), cipher.size()), 0);
        std::string out(length, '\0');
        EXPECT_GT(EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                                   cipher.data(), cipher.size()),
                  0);
        out.resize(length);
        return out;
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
};

TEST_F(EncryptorTest, EncryptsWithTheConfiguredPublicKey) {
    WriteKey(PublicXml());
    // The last character takes two bytes in UTF-8, which checks that the text is handled as bytes.
    const std::string secret = "user-password-1 ü";
    auto cipher = HttpManager::Encryptor::RsaEncrypt(secret);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Unb64(*cipher).size(), 128u);  // one 1024-bit block
    EXPECT_EQ(Decrypt(*cipher), secret);
    EXPECT_NE(*HttpManager::Encryptor::RsaEncrypt(secret), *cipher);  // PKCS#1 v1.5 padding is random
}

TEST_F(EncryptorTest, NoKeyOrABadKeyGivesNothingAndNeverThePlainText) {
    engine::LogCapture log;
    EXPECT_EQ(HttpManager::Encryptor::RsaEncrypt("zq-secret-77"), std::nullopt);  // no asset at all
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未找到RSA公钥文件: Security/PwdKey"), 1);
    // An empty key is treated like a missing asset, so the same message is counted a second time.
    WriteKey("");
    EXPECT_EQ(HttpManager::Encryptor::RsaEncrypt("zq-secret-77"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未找到RSA公钥文件: Security/PwdKey"), 2);

    for (const std::string& xml : {std::string("<RSAKeyValue></RSAKeyValue>"),
                                   std::string("<RSAKeyValue><Modulus>!!!</Modulus><Exponent>AQAB</Exponent>"
                                               "</RSAKeyValue>")}) {
        WriteKey(xml);
        EXPECT_EQ(HttpManager::Encryptor::RsaEncrypt("zq-secret-77"), std::nullopt) << xml;
    }
    WriteKey(PublicXml());
    // PKCS#1 v1.5 padding takes at least 11 bytes, which leaves 117 of the 128 for the text, so
    // 200 do not fit.
    EXPECT_EQ(HttpManager::Encryptor::RsaEncrypt(std::string(200, 'x')),
              std::nullopt);  // too long for the key
    // Two unusable XML texts and one overlong input make three failures.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RSA加密失败: "), 3);
    // The captured lines are searched because an error message must not quote the text that was to
    // be encrypted.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("zq-secret-77"), std::string::npos) << line.text;
}

// Two digits make one byte, and an odd last digit is ignored.
std::vector<unsigned char> Hex(const std::string& hex) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(EncryptorTest, DesInCbcModeMatchesTheStandardExampleAndRoundTrips) {
    // The CBC example of FIPS 81: three full blocks, then PKCS#7 adds a block of padding.
    const auto key = Hex("0123456789abcdef");
    const auto iv = Hex("1234567890abcdef");
    const auto plain = Bytes("Now is the time for all ");
    auto cipher = HttpManager::Encryptor::DesEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    // Only the three blocks of the example are compared. The remaining eight bytes are the padding
    // block.
    EXPECT_EQ(std::vector<unsigned char>(cipher->begin(), cipher->begin() + 24),
              Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"));
    EXPECT_EQ(HttpManager::Encryptor::DesDecrypt(*cipher, key, iv), plain);

    for (const std::string& text : {std::string(), std::string("x"), std::string(1000, 'q')}) {
        auto sealed = HttpManager::Encryptor::DesEncrypt(Bytes(text), key, iv);
        ASSERT_TRUE(sealed) << text.size();
        // Padding is always added, even to a whole number of blocks: lengths 0, 1 and 1000 give 8,
        // 8 and 1008 bytes.
        EXPECT_EQ(sealed->size(), text.size() / 8 * 8 + 8);
        EXPECT_EQ(HttpManager::Encryptor::DesDecrypt(*sealed, key, iv), Bytes(text));
    }
}

TEST_F(EncryptorTest, DesRefusesBadKeysAndDamagedCipherText) {
    engine::LogCapture log;
    const auto key = Hex("0123456789abcdef");
    const auto iv = Hex("1234567890abcdef");
    // The first call has a key of two bytes and the second an empty start vector. Each is refused
    // with its own error line.
    EXPECT_EQ(HttpManager::Encryptor::DesEncrypt(Bytes("abc"), Hex("0123"), iv), std::nullopt);
    EXPECT_EQ(HttpManager::Encryptor::DesEncrypt(Bytes("abc"), key, {}), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "DES加密失败: "), 2);

    // Twelve bytes are padded to 16, so dropping one below leaves 15, which is not a multiple of
    // the block size.
    auto cipher = HttpManager::Encryptor::DesEncrypt(Bytes("twelve bytes"), key, iv);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(HttpManager::Encryptor::DesDecrypt(
                  std::vector<unsigned char>(cipher->begin(), cipher->end() - 1), key, iv),
              std::nullopt);  // not a whole block
    auto damaged = *cipher;
    // Changing one cipher byte garbles the whole decrypted block, including the four padding
    // bytes. Key, vector and text are fixed, so the result is the same on each run.
    damaged.back() ^= 0x5a;
    EXPECT_EQ(HttpManager::Encryptor::DesDecrypt(damaged, key, iv),
              std::nullopt);  // its padding no longer checks
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "DES解密失败: "), 2);
}

}  // namespace
