#include "model/ModelResults.h"

#include <algorithm>
#include <string>

#include "basic/VbError.h"

namespace vesk {

float ResultArrayView::operator[](int index) const {
    if (index < lbound || index > ubound)
        basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "ModelResults");
    return data[index - lbound];
}

ModelResults::ModelResults() : runs_(catalogue::kKeys, 0), values_(catalogue::kKeys, 0) {
    const auto keys = catalogue::keyInfos();
    kinds_.reserve(keys.size());
    for (size_t id = 0; id < keys.size(); ++id) {
        kinds_.push_back(keys[id].kind);
        if (keys[id].kind == ResultKind::Text) {
            values_[id] = static_cast<uint32_t>(texts_.size());
            texts_.emplace_back();
        }
    }
    order_.resize(catalogue::kKeys);
    // A run of ten feeds fits; more feeds grow the pool once.
    pool_.resize(4096);
}

void ModelResults::clear() {
    count_ = 0;
    poolUsed_ = 0;
    firstNonFinite_ = -1;
    if (++run_ == 0) {
        // After 2^32 runs the counter starts again: no key may look added.
        std::fill(runs_.begin(), runs_.end(), 0u);
        run_ = 1;
    }
}

void ModelResults::growPool(size_t n) {
    pool_.resize(std::max(2 * pool_.size(), poolUsed_ + n));
}

void ModelResults::addText(int keyId, std::string_view value) {
    texts_[newSlot(keyId, ResultKind::Text)].assign(value);
}

int ModelResults::idOf(std::string_view key) {
    const int id = catalogue::findKey(key);
    if (id < 0)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "ModelResults",
                             "\"" + std::string(key) + "\" is not a model result key");
    return id;
}

int ModelResults::requireId(std::string_view key) const {
    const int id = catalogue::findKey(key);
    if (!containsId(id))
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "ModelResults",
                             "The run published no result \"" + std::string(key) + "\"");
    return id;
}

void ModelResults::unknownKey() {
    throw basic::VbError(basic::vberr::kInvalidProcedureCall, "ModelResults", "Unknown model result key");
}

void ModelResults::refuseAdding(int keyId) const {
    const std::string key(catalogue::keyInfo(keyId).key);
    if (runs_[static_cast<size_t>(keyId)] == run_)
        throw basic::VbError(basic::vberr::kDuplicateKey, "ModelResults",
                             "The result \"" + key + "\" was published twice in one run");
    throw basic::VbError(basic::vberr::kTypeMismatch, "ModelResults",
                         "The result \"" + key + "\" was published with the wrong kind");
}

void ModelResults::notAdded(int keyId) {
    throw basic::VbError(
        basic::vberr::kInvalidProcedureCall, "ModelResults",
        keyId >= 0 && keyId < catalogue::kKeys
            ? "The run published no result \"" + std::string(catalogue::keyInfo(keyId).key) + "\""
            : std::string("Unknown model result key"));
}

void ModelResults::wrongKind() {
    basic::raiseVbError(basic::vberr::kTypeMismatch, "ModelResults");
}

bool ModelResults::contains(std::string_view key) const {
    return containsId(catalogue::findKey(key));
}

std::string_view ModelResults::keyAt(int index) const {
    return catalogue::keyInfo(keyIdAt(index)).key;
}

int ModelResults::keyIdAt(int index) const {
    if (index < 1 || index > count()) basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "ModelResults");
    return order_[static_cast<size_t>(index - 1)];
}

ResultKind ModelResults::kindAt(int index) const {
    return kinds_[static_cast<size_t>(keyIdAt(index))];
}

std::string_view ModelResults::firstNonFiniteKey() const {
    if (firstNonFinite_ < 0) return {};
    return catalogue::keyInfo(order_[static_cast<size_t>(firstNonFinite_)]).key;
}

}  // namespace vesk
