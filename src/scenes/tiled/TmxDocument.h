#pragma once
// Tiled's XML formats (.tmx maps, .tsx tilesets) turned into the same tree as
// its JSON formats (.tmj, .tsj), so that one reader checks both the same way:
// every element becomes the JSON object Tiled would have written for it, with
// the JSON key names (attributes keep their names; <data> becomes "data" with
// "encoding" and "compression"; <point/>, <ellipse/> become true flags; child
// layers become "layers" in their order, with "type" as the JSON has it).
// Numbers stay numbers and 0/1 flags become booleans, so a wrong value is
// reported by the reader as "expected int, got string" as for JSON.
//
// Only the parts the reader looks at are carried over, plus enough of the
// others (polygons, text, chunks, templates, image layers) for it to refuse
// them by name. Group nesting is carried only a little past the reader's own
// limit, so a deep file costs no deep recursion here.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tz::tmx {

// Deepest group nesting carried over; the reader refuses past its own, lower, limit.
inline constexpr int kMaxCarriedDepth = 40;

template <class Json>
class Converter {
 public:
  // A map (<map>) or a tileset file (<tileset>) from XML text. False with
  // `why` when the text is not well-formed XML or its root is neither.
  static bool Convert(std::string_view text, Json& out, std::string& why) {
    pugi::xml_document doc;
    // Plain parsing: no DOCTYPE, so no entities beyond XML's own five.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
      why = "not valid XML: " + std::string(r.description()) + " at line " + std::to_string(LineOf(text, r.offset));
      return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "map") == 0) {
      out = Map(root);
    } else if (std::strcmp(root.name(), "tileset") == 0) {
      out = Tileset(root);
      out["type"] = "tileset";
    } else {
      why = "expected a <map> or <tileset> element at the top, got <" + std::string(root.name()) + ">";
      return false;
    }
    return true;
  }

 private:
  static size_t LineOf(std::string_view text, ptrdiff_t offset) {
    size_t end = offset < 0 ? 0 : std::min(text.size(), static_cast<size_t>(offset));
    size_t line = 1;
    for (size_t i = 0; i < end; ++i) line += text[i] == '\n';
    return line;
  }

  // An attribute's text as the JSON value Tiled writes: an integer or a
  // number when it reads whole as one, else the text.
  static Json Number(const char* text) {
    const char* end = text + std::strlen(text);
    int64_t i = 0;
    if (auto r = std::from_chars(text, end, i); r.ec == std::errc() && r.ptr == end && r.ptr != text) return Json(i);
    uint64_t u = 0;
    if (auto r = std::from_chars(text, end, u); r.ec == std::errc() && r.ptr == end && r.ptr != text) return Json(u);
    double d = 0;
    if (auto r = std::from_chars(text, end, d, std::chars_format::general);
        r.ec == std::errc() && r.ptr == end && r.ptr != text)
      return Json(d);
    return Json(std::string(text));
  }
  static Json Flag(const char* text) {
    if (std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0) return Json(true);
    if (std::strcmp(text, "0") == 0 || std::strcmp(text, "false") == 0) return Json(false);
    return Json(std::string(text));
  }
  static bool IsFlag(std::string_view name) { return name == "infinite" || name == "visible"; }
  static bool IsNumber(std::string_view name) {
    for (std::string_view n : {"width", "height", "tilewidth", "tileheight", "firstgid", "id", "tilecount", "columns",
                               "spacing", "margin", "nextlayerid", "nextobjectid", "gid", "x", "y", "rotation",
                               "opacity", "offsetx", "offsety", "parallaxx", "parallaxy", "hexsidelength",
                               "probability"})
      if (name == n) return true;
    return false;
  }
  // Every attribute of the element, under its own name.
  static Json Attributes(pugi::xml_node node) {
    Json out = Json::object();
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view name = a.name();
      out[std::string(name)] = IsFlag(name) ? Flag(a.value()) : IsNumber(name) ? Number(a.value()) : Json(a.value());
    }
    return out;
  }

  static void Properties(pugi::xml_node owner, Json& out) {
    pugi::xml_node list = owner.child("properties");
    if (!list) return;
    Json props = Json::array();
    for (pugi::xml_node p : list.children("property")) {
      Json prop = Json::object();
      for (pugi::xml_attribute a : p.attributes())
        if (std::strcmp(a.name(), "value") != 0) prop[a.name()] = a.value();
      std::string type = p.attribute("type").as_string("string");
      // A text with line breaks is the element's content instead of its value.
      pugi::xml_attribute valueAttr = p.attribute("value");
      const char* value = valueAttr ? valueAttr.value() : p.text().get();
      if (type == "int" || type == "float" || type == "object") {
        if (valueAttr || *value) prop["value"] = Number(value);
      } else if (type == "bool") {
        if (valueAttr || *value) prop["value"] = Flag(value);
      } else if (type == "class") {
        // Custom classes are kept only as present (their members are not read).
        prop["value"] = Json::object();
      } else {
        prop["value"] = value;
      }
      props.push_back(std::move(prop));
    }
    out["properties"] = std::move(props);
  }

  // An image as the JSON keys of its owner: one made from a file, or embedded
  // data that holds something. Tiled writes an empty embedded image for every
  // tile of a tileset without pictures, which is no image at all.
  static void Image(pugi::xml_node owner, Json& out) {
    pugi::xml_node image = owner.child("image");
    if (!image) return;
    std::string source = image.attribute("source").as_string();
    std::string_view data = image.child("data").text().get();
    if (source.empty() && data.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    out["image"] = source.empty() ? std::string("(embedded image)") : source;
    if (pugi::xml_attribute w = image.attribute("width")) out["imagewidth"] = Number(w.value());
    if (pugi::xml_attribute h = image.attribute("height")) out["imageheight"] = Number(h.value());
  }

  static Json Tileset(pugi::xml_node node) {
    Json out = Attributes(node);
    Image(node, out);
    Properties(node, out);
    Json tiles = Json::array();
    for (pugi::xml_node t : node.children("tile")) {
      Json tile = Attributes(t);
      Image(t, tile);
      Properties(t, tile);
      tiles.push_back(std::move(tile));
    }
    if (!tiles.empty()) out["tiles"] = std::move(tiles);
    return out;
  }

  static Json Object(pugi::xml_node node) {
    Json out = Attributes(node);
    Properties(node, out);
    if (node.child("point")) out["point"] = true;
    if (node.child("ellipse")) out["ellipse"] = true;
    for (const char* shape : {"polygon", "polyline"})
      if (pugi::xml_node s = node.child(shape)) out[shape] = s.attribute("points").as_string();
    if (pugi::xml_node text = node.child("text")) out["text"] = text.text().get();
    return out;
  }

  static Json TileData(pugi::xml_node data) {
    Json out = Json::object();
    if (data.child("chunk")) {
      out["chunks"] = Json::array();
      return out;
    }
    std::string encoding = data.attribute("encoding").as_string();
    if (encoding.empty()) {
      // The old XML layer format: one <tile gid=".."/> per cell.
      Json gids = Json::array();
      for (pugi::xml_node t : data.children("tile")) gids.push_back(Number(t.attribute("gid").as_string("0")));
      out["data"] = std::move(gids);
      return out;
    }
    out["encoding"] = encoding;
    if (pugi::xml_attribute c = data.attribute("compression")) out["compression"] = c.value();
    out["data"] = data.text().get();
    return out;
  }

  static Json Layers(pugi::xml_node parent, int depth) {
    Json layers = Json::array();
    if (depth > kMaxCarriedDepth) return layers;
    for (pugi::xml_node node : parent.children()) {
      std::string_view kind = node.name();
      if (kind != "layer" && kind != "objectgroup" && kind != "group" && kind != "imagelayer") continue;
      Json layer = Attributes(node);
      Properties(node, layer);
      if (kind == "layer") {
        layer["type"] = "tilelayer";
        if (pugi::xml_node data = node.child("data")) {
          Json d = TileData(data);
          for (auto it = d.begin(); it != d.end(); ++it) layer[it.key()] = std::move(it.value());
        }
      } else if (kind == "objectgroup") {
        layer["type"] = "objectgroup";
        Json objects = Json::array();
        for (pugi::xml_node o : node.children("object")) objects.push_back(Object(o));
        layer["objects"] = std::move(objects);
      } else if (kind == "group") {
        layer["type"] = "group";
        layer["layers"] = Layers(node, depth + 1);
      } else {
        layer["type"] = "imagelayer";
      }
      layers.push_back(std::move(layer));
    }
    return layers;
  }

  static Json Map(pugi::xml_node node) {
    Json out = Attributes(node);
    out["type"] = "map";
    Properties(node, out);
    Json tilesets = Json::array();
    for (pugi::xml_node t : node.children("tileset")) tilesets.push_back(Tileset(t));
    out["tilesets"] = std::move(tilesets);
    out["layers"] = Layers(node, 0);
    return out;
  }
};

}  // namespace tz::tmx
