#include "model/ModelResults.h"

#include <cmath>
#include <string>

#include "basic/VbError.h"

namespace vesk {
namespace {

bool isArrayKind(ResultKind k) {
    return k == ResultKind::PerFeed || k == ResultKind::CondScore || k == ResultKind::AminoAcid ||
           k == ResultKind::Function;
}

}  // namespace

float ResultArrayView::operator[](int index) const {
    if (index < lbound || index > ubound)
        basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "ModelResults");
    return data[index - lbound];
}

ModelResults::ModelResults() : slot_(catalogue::kKeys, -1), keys_(catalogue::keyInfos().data()) {
    order_.reserve(catalogue::kKeys);
    entries_.reserve(catalogue::kKeys);
}

void ModelResults::clear() {
    for (int id : order_) slot_[static_cast<size_t>(id)] = -1;
    order_.clear();
    entries_.clear();
    pool_.clear();
    textCount_ = 0;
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
    if (id < 0 || slot_[static_cast<size_t>(id)] < 0)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "ModelResults",
                             "The run published no result \"" + std::string(key) + "\"");
    return id;
}

ModelResults::Entry& ModelResults::newEntry(int keyId, ResultKind kind) {
    if (keyId < 0 || keyId >= catalogue::kKeys)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "ModelResults", "Unknown model result key");
    const auto& info = keys_[keyId];
    if (slot_[static_cast<size_t>(keyId)] >= 0)
        throw basic::VbError(basic::vberr::kDuplicateKey, "ModelResults",
                             "The result \"" + std::string(info.key) + "\" was published twice in one run");
    const bool wantArray = isArrayKind(info.kind);
    if (wantArray != isArrayKind(kind) || (!wantArray && info.kind != kind))
        throw basic::VbError(
            basic::vberr::kTypeMismatch, "ModelResults",
            "The result \"" + std::string(info.key) + "\" was published with the wrong kind");
    slot_[static_cast<size_t>(keyId)] = static_cast<int>(entries_.size());
    order_.push_back(keyId);
    return entries_.emplace_back(Entry{info.kind, 0.0f, 0, 0, 0, 0});
}

void ModelResults::addSingle(int keyId, float value) {
    newEntry(keyId, ResultKind::Single).single = value;
}

void ModelResults::addArray(int keyId, const basic::BoundedArray<float>& value) {
    Entry& e = newEntry(keyId, ResultKind::PerFeed);
    e.offset = static_cast<uint32_t>(pool_.size());
    if (value.dimensioned()) {
        e.lower = value.lbound();
        e.count = value.size();
        pool_.insert(pool_.end(), value.begin(), value.end());
    }
}

void ModelResults::addLong(int keyId, int32_t value) {
    newEntry(keyId, ResultKind::Long).integer = value;
}

void ModelResults::addBoolean(int keyId, bool value) {
    newEntry(keyId, ResultKind::Boolean).integer = value ? -1 : 0;
}

void ModelResults::addText(int keyId, std::string value) {
    Entry& e = newEntry(keyId, ResultKind::Text);
    if (textCount_ == texts_.size()) texts_.emplace_back();
    texts_[textCount_] = value;
    e.integer = static_cast<int32_t>(textCount_++);
}

bool ModelResults::contains(std::string_view key) const {
    const int id = catalogue::findKey(key);
    return id >= 0 && slot_[static_cast<size_t>(id)] >= 0;
}

std::string_view ModelResults::keyAt(int index) const {
    return keys_[keyIdAt(index)].key;
}

int ModelResults::keyIdAt(int index) const {
    if (index < 1 || index > count()) basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "ModelResults");
    return order_[static_cast<size_t>(index - 1)];
}

ResultKind ModelResults::kindAt(int index) const {
    return keys_[keyIdAt(index)].kind;
}

const ModelResults::Entry& ModelResults::entryOf(int keyId, ResultKind kind) const {
    if (!containsId(keyId))
        throw basic::VbError(
            basic::vberr::kInvalidProcedureCall, "ModelResults",
            keyId >= 0 && keyId < catalogue::kKeys
                ? "The run published no result \"" + std::string(catalogue::keyInfo(keyId).key) + "\""
                : std::string("Unknown model result key"));
    const Entry& e = entries_[static_cast<size_t>(slot_[static_cast<size_t>(keyId)])];
    const bool ok = isArrayKind(kind) ? isArrayKind(e.kind) : e.kind == kind;
    if (!ok) basic::raiseVbError(basic::vberr::kTypeMismatch, "ModelResults");
    return e;
}

float ModelResults::singleById(int keyId) const {
    return entryOf(keyId, ResultKind::Single).single;
}

ResultArrayView ModelResults::arrayById(int keyId) const {
    const Entry& e = entryOf(keyId, ResultKind::PerFeed);
    return {e.lower, e.lower + e.count - 1, pool_.data() + e.offset};
}

int32_t ModelResults::longById(int keyId) const {
    return entryOf(keyId, ResultKind::Long).integer;
}

bool ModelResults::booleanById(int keyId) const {
    return entryOf(keyId, ResultKind::Boolean).integer != 0;
}

const std::string& ModelResults::textById(int keyId) const {
    return texts_[static_cast<size_t>(entryOf(keyId, ResultKind::Text).integer)];
}

std::string_view ModelResults::firstNonFiniteKey() const {
    bool allFinite = true;
    for (float v : pool_)
        if (!std::isfinite(v)) allFinite = false;
    for (const Entry& e : entries_)
        if (!std::isfinite(e.single)) allFinite = false;
    if (allFinite) return {};
    for (size_t n = 0; n < entries_.size(); ++n) {
        const Entry& e = entries_[n];
        bool finite = true;
        if (e.kind == ResultKind::Single) {
            finite = std::isfinite(e.single);
        } else if (isArrayKind(e.kind)) {
            for (int i = 0; i < e.count && finite; ++i)
                finite = std::isfinite(pool_[e.offset + static_cast<uint32_t>(i)]);
        }
        if (!finite) return keys_[order_[n]].key;
    }
    return {};
}

bool ModelResults::allFinite() const {
    return firstNonFiniteKey().empty();
}

}  // namespace vesk
