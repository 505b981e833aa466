#pragma once
// Feature groups of the script interface. The script manager's feature mask
// selects which groups are registered; subsystems add their registration
// functions to a group at static initialisation (ScriptFeatureRegistrar), so
// the core never needs to know them.

#include "engine/core/script/angel_script.h"
#include "engine/core/types.h"

namespace Vek {

enum ScriptFeatureBit : u8 {
    kScriptFeatureBase = 0x01,      // string and array types, Rand, RandFloat, charptr
    kScriptFeatureLog = 0x02,       // LOG, LOG_ERR, LOG_WRN, LOG_TMP
    kScriptFeatureEditor = 0x04,    // editor hooks and LoadResFile
    kScriptFeatureRefObj = 0x08,    // type RefObj
    kScriptFeatureObjects = 0x10,   // group constants, Class, Object, Root
    kScriptFeatureGraphics = 0x20,  // point and colour types, texture modifier
    kScriptFeatureApp = 0x40,       // AppObject, App
    kScriptFeatureAudio = 0x80,
};

// The groups registered by the root's first initialisation; the graphics and
// audio groups follow when their devices start.
constexpr u8 kCoreScriptFeatures =
    kScriptFeatureBase | kScriptFeatureLog | kScriptFeatureEditor | kScriptFeatureRefObj | kScriptFeatureObjects;
constexpr u8 kGraphicsScriptFeatures = kScriptFeatureGraphics | kScriptFeatureApp;
constexpr u8 kAudioScriptFeatures = kScriptFeatureAudio;

typedef void (*ScriptFeatureFn)(asIScriptEngine* engine);

// Adds a registration function to the group of one feature bit. Functions run
// by ascending rank; equal ranks in the order they were added. The core's
// groups take the ranks 100 (base), 200 (logging), 300 (RefObj), 400 (Class,
// Object, Root) and 500 (editor hooks); a later addition to a group takes a
// rank above its group's.
void AddScriptFeature(u8 bit, s32 rank, ScriptFeatureFn fn);

// Runs every added function whose bit is set in both features and stage.
void RegisterScriptFeatures(asIScriptEngine* engine, u8 features, u8 stage);

struct ScriptFeatureRegistrar {
    ScriptFeatureRegistrar(u8 bit, s32 rank, ScriptFeatureFn fn) { AddScriptFeature(bit, rank, fn); }
};

}  // namespace Vek
