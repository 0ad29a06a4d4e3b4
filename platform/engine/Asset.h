#pragma once
// Assets are content shared by reference: clips, materials, textures, templates. A field holds an
// AssetRef; an empty one throws MissingReference when used, as an empty object reference does, and
// the engine names the field from its address.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/List.h"
#include "platform/engine/MissingReference.h"

namespace prowl {

class Asset {
  public:
    virtual ~Asset() = default;
    // "kind:id" as content names it, for example "clip:lion/bite".
    std::string id;
};

template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}  // NOLINT: implicit by design

    T* get() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (!asset_) throw MissingReference(this, "an asset", " is not set");
        return *asset_;
    }
    const std::shared_ptr<T>& shared() const { return asset_; }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

  private:
    std::shared_ptr<T> asset_;
};

template <class T>
using AssetList = List<AssetRef<T>>;

}  // namespace prowl
