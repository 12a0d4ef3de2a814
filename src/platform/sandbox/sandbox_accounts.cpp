/*
 * Records app events in a capped profile file, and answers both sign-ins with a sheet that turns a
 * typed name and passphrase into an identity. LogIn and Authenticate open the sheet and set its
 * `ended` callback, which receives the SignIn when the player submits or cancels. Analytics and
 * social events meet in EventFile::Write, told apart by the service name.
 */
#include "platform/sandbox/sandbox_accounts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/profile_files.h"
#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "server/util/secrets.h"

namespace zq::sandbox {
namespace {

using outside::SignIn;

constexpr int kShortestPassphrase = 8;

/// scrypt with 32 MB, which takes about a tenth of a second. Changing anything here parts every
/// linked player from their account.
std::string DeriveIdentity(const std::string& service, const std::string& name,
                           const std::string& passphrase) {
    // scrypt needs about 128 * kCost * kBlockSize bytes, here 128 * 32768 * 8 = 32 MB. kMostMemory
    // is only a ceiling, but OpenSSL fails the call if the need exceeds it. kCost must be a power
    // of two.
    constexpr std::uint64_t kCost = 1 << 15, kBlockSize = 8, kLanes = 1, kMostMemory = 64 << 20;
    // Service and name are part of the salt, so one passphrase gives different identities under
    // different names or services.
    const std::string salt = "zentor-quell/" + service + "/" + name;
    std::string key(32, '\0');
    if (!EVP_PBE_scrypt(passphrase.data(), passphrase.size(),
                        reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), kCost,
                        kBlockSize, kLanes, kMostMemory,
                        reinterpret_cast<unsigned char*>(key.data()), key.size())) {
        throw std::runtime_error("the identity could not be derived");
    }
    return server::ToHex(key);
}

// Counts UTF-8 code points by skipping continuation bytes, which look like 10xxxxxx. An "é" stored
// as C3 A9 counts once, so the passphrase limit is in characters and not in bytes.
int CharactersOf(const std::string& text) {
    return int(std::ranges::count_if(text, [](char byte) { return (byte & 0xc0) != 0x80; }));
}

/// Asks for a name and a passphrase.
class SignInSheet final : public Sheet<SignIn> {
public:
    static void Describe(Fields<SignInSheet>& fields) {
        fields.Add("service", &SignInSheet::service).Required();
        fields.Add("nameField", &SignInSheet::nameField).Required();
        fields.Add("passphraseField", &SignInSheet::passphraseField).Required();
        fields.Add("submitButton", &SignInSheet::submitButton).Required();
        fields.Action("FocusPassphrase", &SignInSheet::FocusPassphrase);
        fields.Action("Submit", &SignInSheet::Submit);
        fields.Action("Cancel", &SignInSheet::Cancel);
    }

    void Start() override {
        const auto check = [this](const std::string&) { submitButton->interactable = IsFilled(); };
        nameField->changed.Subscribe(*this, check);
        passphraseField->changed.Subscribe(*this, check);
        // `changed` has not fired yet, so the button must be switched off by hand.
        submitButton->interactable = false;
        nameField->Focus();
    }

private:
    std::string TypedName() const {
        std::string name = nameField->Text();
        // For a name of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // everything is erased. Spaces inside the name stay.
        name.erase(name.find_last_not_of(' ') + 1);
        return name.erase(0, name.find_first_not_of(' '));
    }
    bool IsFilled() const {
        return !TypedName().empty() && CharactersOf(passphraseField->Text()) >= kShortestPassphrase;
    }

    void FocusPassphrase() { passphraseField->Focus(); }
    void Submit() {
        // Submit is an action of its own and does not look at the button, so the form is tested
        // again.
        if (!IsFilled()) return;
        // The derivation runs right here, and the caller waits for it.
        End({.isSignedIn = true,
             .credential = DeriveIdentity(service, TypedName(), passphraseField->Text()),
             .displayName = TypedName()});
    }
    void Cancel() { End({.error = "cancelled"}); }

    std::string service;
    Ref<ui::TextInput> nameField;
    Ref<ui::TextInput> passphraseField;
    Ref<ui::Button> submitButton;
};

REGISTER_COMPONENT(SignInSheet)

}  // namespace

void EventFile::Write(std::string_view service, const outside::AppEvent& event) {
    Json record =
        Json::Object{{"time", clock.Unix() / 1000}, {"to", service}, {"name", event.name}};
    // The value and the parameters are left out of the record when the event has none.
    if (event.valueToSum) record.Set("value", double(*event.valueToSum));
    if (!event.parameters.empty()) record.Set("parameters", event.parameters);
    const std::string line = record.ToString() + "\n";
    try {
        if (files.Size(kFile) + line.size() > kMostBytes) {
            const std::string all = files.Read(kFile).value_or("");
            // The search for a line end starts kMostBytes / 2 before the end, so that only whole
            // lines are kept. In a file of 262,100 bytes it starts at 131,028, and what follows
            // the first newline found stays. The min keeps the subtraction from wrapping when the
            // file is shorter than that half.
            const std::size_t cut =
                all.find('\n', all.size() - std::min(all.size(), kMostBytes / 2));
            files.Replace(kFile, cut == all.npos ? "" : all.substr(cut + 1));
        }
        files.Append(kFile, line);
    } catch (const std::runtime_error& error) {
        // A failed write costs the event and a warning, but does not reach the code that logged
        // it.
        Log::Warning("An app event was not recorded: {}", error.what());
    }
}

void SandboxAnalytics::CheckDependencies(std::function<void(const std::string&)> done) {
    Outbox::Post([done = std::move(done)] { done(""); });
}

void SandboxAnalytics::LogEvent(const outside::AppEvent& event) {
    GetDevice<EventFile>().Write("analytics", event);
}

void SandboxSocialNetwork::Initialize(std::function<void()> done) {
    Outbox::Post([this, done = std::move(done)] {
        // Set before `done`, so that IsInitialized is already true inside the callback.
        isInitialized = true;
        done();
    });
}

void SandboxSocialNetwork::LogEvent(const outside::AppEvent& event) {
    GetDevice<EventFile>().Write("social", event);
}

void SandboxSocialNetwork::LogIn(const std::vector<std::string>&, outside::SignInCallback done) {
    SignInSheet& sheet = *OpenSheet("SocialSignInSheet").GetComponent<SignInSheet>();
    sheet.ended = [this, done = std::move(done)](const SignIn& signIn) {
        // Raised before the answer, so the game counts as shown again when `done` runs. A
        // cancelled sign-in passes here too.
        gameShown.Raise(true);
        done(signIn);
    };
    gameShown.Raise(false);
}

void SandboxGameServices::Authenticate(const std::string&, outside::SignInCallback done) {
    OpenSheet("GameServicesSignInSheet").GetComponent<SignInSheet>()->ended = std::move(done);
}

}  // namespace zq::sandbox
