/*
 * Takes a typed or previously saved player id, obtains that player's showcase and hands it to the
 * player card. LookUp and GetPlayerInfo validate the input and start MakeRequest, a coroutine that
 * tries the reply cache, then the HTTP service, and passes a usable reply to ShowReply. busy_,
 * request_ and the UI blocker together describe a lookup in progress, so each way out of the
 * coroutine has to call finish to release them. The dropdown methods list saved ids and copy a
 * chosen one into the input field without starting a lookup.
 */
#include "game/showcase/ShowcaseLookup.h"

#include <charconv>
#include <regex>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/showcase/PlayerCardView.h"
#include "game/showcase/ShowcaseReplyCache.h"
#include "game/showcase/ShowcaseReplyParser.h"
#include "game/host/PanelHost.h"
#include "platform/clock/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {

// Both the cache's freshness check and its storing use this clock, so the two times are
// comparable.
std::int64_t NowMs() { return DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now()); }

}  // namespace

std::optional<std::int32_t> ShowcaseLookup::ParseUid(const std::string& text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes a '-' but not a '+'
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // The whole trimmed text must be a number: " +812345678 " gives 812345678, while "12a", an
    // empty field and values beyond 32 bits give nothing.
    if (b == e || ec != std::errc() || end != text.data() + e) return std::nullopt;
    return v;
}

bool ShowcaseLookup::UidPatternOk(const std::string& uid) {
    static const std::regex kPattern("^[1,2,5-9]\\d{8}$");
    // regex_match covers the entire string, so eight or ten digits fail, as does a nine-digit id
    // starting with 0, 3 or 4.
    return std::regex_match(uid, kPattern);
}

void ShowcaseLookup::Start() {
    if (auto* drop = savedUid.get()) drop->onValueChanged.AddListener([this](int option) { OnSavedUidChosen(option); });
}

void ShowcaseLookup::OnDisable() {
    // A lookup cut short by the panel going away must not leave the blocker up.
    if (request_) request_->Cancel();
    request_.reset();
    // The blocker is lifted only if a lookup was holding it, so disabling an idle panel leaves it
    // untouched.
    if (busy_) {
        busy_ = false;
        SetBlocker(false);
    }
}

void ShowcaseLookup::SetBlocker(bool shown) {
    if (auto* main = MainVC.get()) {
        if (shown) main->ShowUIBlocker();
        else main->HideUIBlocker();
    }
}

void ShowcaseLookup::SetError(const std::string& key) {
    // An empty key clears the line, which is how MakeRequest removes the message of an earlier
    // lookup.
    if (auto* err = ServiceErr.get()) err->text = key.empty() ? "" : platform::Loc().Get(key, key);
}

void ShowcaseLookup::LookUp(const std::string& typedUid) {
    // GetPlayerInfo reads the id back from this field, so the text has to be placed there first.
    if (auto* field = inputUid.get()) field->SetText(typedUid);
    GetPlayerInfo();
}

void ShowcaseLookup::GetPlayerInfo() {
    if (busy_) return;  // the blocker keeps a second one out; so does this
    SetBlocker(true);
    const std::string typed = inputUid.get() ? inputUid->text() : std::string();
    // Numbers under 100 are refused here, before any routine starts; the full pattern is checked
    // later, in MakeRequest.
    if (const auto uid = ParseUid(typed); uid && *uid >= 100) {
        // Set before the routine is started, so another press is turned away from this point on.
        busy_ = true;
        StartRoutine(MakeRequest(*uid));
        return;
    }
    if (auto* field = inputUid.get()) field->SetText(kBadUid);
    SetBlocker(false);
}

engine::Routine ShowcaseLookup::MakeRequest(std::int32_t playerID) {
    busy_ = true;
    std::string uid = std::to_string(playerID);
    // GetPlayerInfo doesn't let such small numbers through, so the default id serves callers that
    // start this routine directly.
    if (playerID < 100 && !settings.defaultUid.empty()) uid = settings.defaultUid;
    SetError("");
    auto finish = [this] {
        request_.reset();
        busy_ = false;
        SetBlocker(false);
    };
    if (!UidPatternOk(uid)) {
        SetError("KestoInvalidId");
        finish();
        co_return;
    }

    // A reply kept from a moment ago is shown again without asking.
    if (const auto kept = ShowcaseReplyCache::Fresh(uid, NowMs())) {
        // The cache holds the raw body, so it passes through the same parser as a new reply. If it
        // no longer yields characters and player details, control falls through to a new request.
        auto parsed = ParseShowcaseReply(*kept);
        if (parsed.reply && parsed.reply->AvInfoList && !parsed.reply->AvInfoList->empty() && parsed.reply->PlayerInfo) {
            engine::Log::Line("showing the kept reply for ", uid);
            ShowReply(uid, *parsed.reply);
            finish();
            co_return;
        }
    }

    platform::http::HttpClient* client = platform::http::Shared();
    // Checked after the cache, so a kept reply can be shown even with no service address
    // configured.
    if (settings.baseUrl.empty() || !client) {
        if (auto* err = ServiceErr.get()) err->text = ShowcaseNotSetMessage(settings, settingsFile);
        engine::Log::Line("showcase lookup skipped: ", settings.baseUrl.empty() ? "no service address set" : "no HTTP client");
        finish();
        co_return;
    }

    platform::http::Request req;
    req.url = settings.baseUrl + "/api/uid/" + uid;
    req.userAgent = settings.userAgent;
    req.timeoutSeconds = settings.timeoutSeconds;
    req.maxBodyBytes = settings.maxReplyBytes;
    req.trustedCertificatesFile = settings.trustedCertificatesFile;
    request_ = client->Get(req);
    ++requestsSent_;
    // A second handle to the request: OnDisable may reset request_ during the wait, and the
    // response read below must outlive that.
    auto pending = request_;
    // The condition captures only `this`: g++ 12 destroys a co_await
    // operand's temporaries twice, harmless only for trivial captures.
    co_await engine::WaitUntil{[this] { return !request_ || request_->done(); }};

    const platform::http::Response& res = pending->response();
    if (!res.Succeeded()) {
        engine::Log::Line("showcase lookup of ", uid, " failed: ", res.error);
        SetError("KestoUnavailable");
        finish();
        co_return;
    }
    engine::Log::Line("Received PlayerInfo:", res.body);
    auto parsed = ParseShowcaseReply(res.body);
    // A missing playerInfo counts as a failed reply because ShowReply dereferences it.
    if (!parsed.reply || !parsed.reply->PlayerInfo) {
        // Unreadable is as good as no answer: nothing of it is kept or shown.
        engine::Log::Line("showcase reply for ", uid, " rejected: ",
                          parsed.reply ? std::string("no playerInfo") : parsed.error);
        SetError("KestoUnavailable");
        finish();
        co_return;
    }
    const KestoPlayerObject& reply = *parsed.reply;
    // An absent or empty character list is reported as a private showcase; nothing is cached, the
    // id is not saved and the card keeps what it was showing.
    if (reply.AvInfoList && !reply.AvInfoList->empty()) {
        ShowcaseReplyCache::Keep(uid, res.body, NowMs(), reply.Ttl);
        ShowReply(uid, reply);
    } else {
        SetError("KestoPrivate");
    }
    finish();
}

void ShowcaseLookup::ShowReply(const std::string& uid, const KestoPlayerObject& reply) {
    // Needs a non-empty AvInfoList and a PlayerInfo. Both callers check this first; the profile
    // picture may be missing.
    const auto& details = *reply.AvInfoList;
    const std::string pic = reply.PlayerInfo->ProfilePic ? reply.PlayerInfo->ProfilePic->AvId : std::string();
    engine::Log::Line("profile got:", reply.PlayerInfo->Nickname, " with avid 0 : ", details.front().avatarId,
                      " count: ", details.size());
    engine::Log::Line("profile pic id is ", pic);
    DBLocal::Instance().SaveUidToDict(uid, reply.PlayerInfo->Nickname);
    if (auto* card = playerCardView.get()) card->SetCharJson(reply);
}

void ShowcaseLookup::BuildSavedUidDropdown() {
    if (settings.baseUrl.empty())
        if (auto* err = ServiceErr.get()) err->text = ShowcaseNotSetMessage(settings, settingsFile);
    if (engine::Dropdown* drop = savedUid.get()) FillSavedUids(*drop);
}

void ShowcaseLookup::FillSavedUids(engine::Dropdown& drop) {
    const auto saved = DBLocal::Instance().ReadAllSavedUids();
    if (saved.empty()) {
        // With nothing saved the dropdown is hidden and its old options are left in place.
        drop.gameObject().SetActive(false);
        return;
    }
    drop.options.clear();
    // The header takes option 0, the saved ids follow and the clear entry comes last.
    // ApplySavedUid reads the id from the text before the first space, so the id must stay in
    // front of the nickname.
    drop.options.push_back({kPreviousHeader, {}});
    for (const auto& [id, nick] : saved) drop.options.push_back({id + " (" + nick + ")", {}});
    drop.options.push_back({kClearAll, {}});
    // Selecting the header without notifying keeps the listener added in Start from treating the
    // rebuild as a choice.
    drop.SetValueWithoutNotify(0);
    drop.RefreshShownValue();
    drop.gameObject().SetActive(true);
}

void ShowcaseLookup::OnSavedUidChosen(int option) {
    if (engine::Dropdown* drop = savedUid.get()) ApplySavedUid(*drop, inputUid.get(), option);
}

void ShowcaseLookup::ApplySavedUid(engine::Dropdown& drop, engine::InputField* field, int option) {
    // The caption shows the chosen option; the id is its text up to the first space.
    std::string caption = drop.captionText.get() ? drop.captionText->text
                          : option >= 0 && option < static_cast<int>(drop.options.size())
                              ? drop.options[static_cast<std::size_t>(option)].text
                              : std::string();
    // "812345678 (Nick)" gives "812345678"; a caption without a space is taken whole.
    const std::string first = caption.substr(0, caption.find(' '));
    if (const auto uid = ParseUid(first)) {
        if (field) field->SetText(std::to_string(*uid));
        return;
    }
    // The clear entry is recognised by its first word, so the text of kClearAll has to begin with
    // "Clear" for this branch to run. Saved ids and kept replies are dropped together.
    if (first == "Clear") {
        DBLocal::Instance().ClearAllSearchedUids();
        ShowcaseReplyCache::ClearAll();
        drop.gameObject().SetActive(false);
    }
    if (field) field->SetText("");
}

}  // namespace game
