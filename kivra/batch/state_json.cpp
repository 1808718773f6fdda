/*
 * Builds the state text in one pass over a single JsonWriter: the world's own fields first, then
 * one object per critter in list order. The document is only read, and the order of the chained
 * calls is the order of the fields in the output.
 */
#include "kivra/batch/state_json.h"

#include "common/json_writer.h"
#include "kivra/document/kivra_doc.h"

namespace {

void WriteCritter(JsonWriter& json, const Critter& c) {
    // The inline layout keeps a critter on one line even when the writer is pretty-printing around
    // it.
    json.BeginObject(JsonWriter::Layout::kInline)
        .Key("index")
        .Integer(c.index)
        .Key("kind")
        .String(c.KindName())
        .Key("position")
        .Point(c.position.x, c.position.y)
        .Key("velocity")
        .Point(c.velocity.x, c.velocity.y)
        .Key("heading")
        .Point(c.heading.x, c.heading.y)
        .Key("speed")
        .Number(c.speed)
        .Key("minSpeed")
        .Number(c.minSpeed)
        .Key("maxSpeed")
        .Number(c.maxSpeed)
        .Key("radius")
        .Number(c.radius)
        .Key("score")
        .Integer(c.score)
        .EndObject();
}

}  // namespace

std::string KivraStateJson(const CKivraDoc& doc, std::int64_t step, bool pretty) {
    const World& world = doc.m_world;
    JsonWriter json(pretty);
    json.BeginObject()
        .Key("step")
        .Integer(step)
        .Key("demo")
        .Integer(doc.m_nDemo)
        .Key("dt")
        .Number(world.dt)
        .Key("runSpeed")
        .Number(world.runSpeed)
        .Key("wrap")
        .Integer(world.wrap)
        .Key("cursor")
        .Point(world.cursor.x, world.cursor.y)
        .Key("critters")
        .BeginArray();
    // Dereferenced without a check because a constructed document always has a list; an empty one
    // gives an empty array.
    const CritterList& list = *doc.m_pCritters;
    for (int i = 0; i < list.Count(); ++i)
        WriteCritter(json, *list(i));
    json.EndArray().EndObject();
    return json.Text() + "\n";
}
