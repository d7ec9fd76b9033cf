/*
 * Stores the offer found by the latest successful check and installs that one, after judging its
 * signature, trusted comment and address. An install therefore needs an earlier check that found
 * something. offerMutex_ is held just long enough to store or copy the offer, while installing_ is
 * held for the whole install.
 */
#include "updater.hpp"

#include "minisign.hpp"
#include "staged_executable.hpp"

namespace kivora::updater {

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

Outcome<std::optional<ReleaseOffer>> Updater::check() {
    // An offer that could never be verified is no offer.
    if (auto key = parsePublicKey(settings_.publicKey); !key) return Failure(key.error());
    auto manifest = fetchText(settings_.manifestUrl, settings_.manifestLimits);
    if (!manifest) return Failure(manifest.error());
    auto offer = readManifest(*manifest, settings_.platform, settings_.currentVersion);
    if (!offer) return Failure(offer.error());
    std::lock_guard lock(offerMutex_);
    // An empty result also replaces the stored offer, so a check that finds nothing withdraws the
    // earlier one. A failed check returns above and leaves it in place.
    offer_ = *offer;
    return offer;
}

Outcome<bool> Updater::downloadAndInstall(const DownloadProgress& progress) {
    // A second caller gets an error at once instead of waiting and then installing again.
    std::unique_lock installing(installing_, std::try_to_lock);
    if (!installing) return Failure("An update is already being installed.");
    std::optional<ReleaseOffer> offer;
    {
        std::lock_guard lock(offerMutex_);
        // Works on a copy, so a check during the download neither waits for it nor changes the
        // release being installed.
        offer = offer_;
    }
    if (!offer) return Failure("There is no update to install.");
    auto key = parsePublicKey(settings_.publicKey);
    if (!key) return Failure(key.error());

    // Everything that can be judged before the download is: the signature's key,
    // its trusted comment and the address.
    auto signature = parseSignature(offer->signature);
    if (!signature) return Failure(signature.error());
    // The comment can be verified without the file, so a wrong version or platform is refused
    // before anything is downloaded.
    auto comment = verifyTrustedComment(*signature, *key);
    if (!comment) return Failure(comment.error());
    if (auto signedFor = checkTrustedComment(*comment, *offer, settings_.platform); !signedFor)
        return Failure(signedFor.error());
    if (auto refused = refusedAddress(offer->url)) return Failure(*refused);

    auto staged = StagedExecutable::create(settings_.executable);
    if (!staged) return Failure(staged.error());
    if (auto done = downloadToFile(offer->url, staged->fd(), settings_.downloadLimits, progress); !done)
        return Failure(done.error());
    // Must stay between the download and the commit: the signature covers the complete file, and
    // commit puts it in place.
    if (auto verified = verifyFile(staged->path(), *signature, *key); !verified) return Failure(verified.error());
    return staged->commit();
}

}  // namespace kivora::updater
