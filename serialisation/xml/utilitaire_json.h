// The JSON helpers through which the messages exchanged with web services
// are read and written (support requests, e-mail authorisation, messages
// described in JSON). Four conventions of the system's own are added to the
// JSON model: a member name is a dotted path into nested objects ("a.b" is
// the member b of the object a); texts are stored with LF line breaks and
// read back with CR LF and an optional length limit; numbers are read back
// as 32-bit integers without ever raising; a "variable" is an object that
// carries a type number "_T" (TypeHttpVariable) and a value "V".
//
//   std::unique_ptr<TJSONObject> json = TJSONUtilitaire::Parse(reponse);   // nullptr when invalid
//   QString message;
//   if (TJSONUtilitaire::GetString(json.get(), u"erreur.message"_qs, message, -1)) ...
//   TJSONObject demande = TJSONObject::object();
//   TJSONUtilitaire::SetString(&demande, u"client.nom"_qs, nom);
//   QString texte = TJSONUtilitaire::ToStr(&demande);     // {"client":{"nom":"..."}}
//
// Values are nlohmann::ordered_json: members keep their order, and a member
// that is replaced moves to the end. Pointers into a tree (the objects that
// AddPair and GetObjet give) stay valid until that tree is changed. No
// state: every operation is static; texts from outside are bounded in size
// and nesting.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/xml/type_http_variable.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SJsonTropGrand, "texte JSON trop grand");
OV_TEXTE_RESSOURCE(SJsonTropProfond, "texte JSON trop imbriqué");
OV_TEXTE_RESSOURCE(SJsonTropDElements, "texte JSON de trop d'éléments");

// A JSON value; an object where the helpers say so.
using TJSONValue = nlohmann::ordered_json;
using TJSONObject = nlohmann::ordered_json;

class TJSONUtilitaire : public TClasseNonInstanciable {
 public:
  // Texts beyond these limits are refused by Parse: those of XML documents
  // (TDocumentDom), so that a text from a file or a peer costs memory in
  // proportion to its count of values, never to what its bytes can pack.
  // The size is a process-wide setting (SetTailleMaximale), kTailleMaximale
  // by default.
  static constexpr qsizetype kTailleMaximale = qsizetype{32} << 20;  // bytes of UTF-8
  static constexpr int32_t kProfondeurMaximale = 256;                // nested arrays and objects
  // Objects, arrays and plain values, the top object included (members'
  // names are not counted: each goes with its value).
  static constexpr int64_t kElementsMaximum = int64_t{1} << 18;
  static void SetTailleMaximale(qsizetype octets);
  static qsizetype TailleMaximale();

  // ---- Text

  // The object that the text describes; nullptr when the text is not valid
  // JSON, its top value is not an object, or it passes a limit above.
  // Never raises. With raisonParam, a text refused for a limit leaves there why
  // (SJsonTropGrand, SJsonTropProfond, SJsonTropDElements); otherwise it is
  // cleared.
  static std::unique_ptr<TJSONObject> Parse(const QString& chaine, QString* raisonParam = nullptr);
  // The compact JSON text (no white space between tokens); empty for
  // nullptr and when writing fails.
  static QString ToStr(const TJSONObject* json);

  // ---- Paths

  // The object reached through every segment of the path but the last;
  // nullptr for nullptr or when a step is missing or no object. With
  // creer, a missing step (or one that is no object, which is removed)
  // becomes a new empty object added at the end.
  static TJSONObject* ObjetParent(TJSONObject* json, const QString& chemin, bool creer);
  static const TJSONObject* ObjetParent(const TJSONObject* json, const QString& chemin);
  // The last segment (the whole path without "."; empty for an empty path).
  static QString DernierSegment(const QString& chemin);
  // The value of the member that the path names; nullptr when missing.
  static const TJSONValue* PaireParChemin(const TJSONObject* json, const QString& chemin);
  // The same when it is a number.
  static const TJSONValue* MembreNombre(const TJSONObject* json, const QString& chemin);

  // ---- Writing

  // Stores val at the path (trimmed of blanks and control characters at
  // both ends), creating the objects on the way; an existing member of that
  // name is removed first, so the new one comes last. Returns the object
  // that holds it; nullptr (and nothing stored) for a nullptr or non-object
  // json or an empty path.
  static TJSONObject* AddPair(TJSONObject* json, const QString& str, TJSONValue val);
  // A string, its line breaks stored as LF.
  static TJSONObject* SetString(TJSONObject* json, const QString& str, const QString& val);
  static TJSONObject* SetCardinal(TJSONObject* json, const QString& str, uint32_t val);
  // No array: json unchanged; otherwise AddPair.
  static TJSONObject* AjouterTableau(TJSONObject* json, const QString& nom, std::optional<TJSONValue> objet);
  // An object with up to three members in this order: "G" (kind) when not
  // negative, "L" (label) when not empty, "P" (position) when not negative.
  static TJSONObject CreerObjet(int32_t genre, const QString& libelle, int32_t position);

  // ---- Reading. The out argument is cleared first; the result tells
  // whether a value was found.

  static bool GetObjet(const TJSONObject* json, const QString& nom, const TJSONObject*& val);
  // A string member (a number does not count).
  static bool GetStringNative(const TJSONObject* json, const QString& str, QString& val);
  // GetStringNative; with tailleMax not 0 the text (line breaks as LF) is
  // cut to its first tailleMax characters (-1: 10000); the line breaks are
  // then given as CR LF. A cut never leaves half of a surrogate pair.
  static bool GetString(const TJSONObject* json, const QString& str, QString& val, int32_t tailleMax);
  // A whole number from -2147483648 to 2147483647 (a fraction, a value out
  // of range or another kind gives false and 0).
  static bool GetInteger(const TJSONObject* json, const QString& str, int32_t& val);
  // A whole number from 0 to 4294967295 (a larger one is refused too).
  static bool GetCardinal(const TJSONObject* json, const QString& str, uint32_t& val);
  // The type of a variable object: the low byte of its "_T" (0 when it has
  // none); true when that byte is a valid type (0 to 27).
  static bool GetTypeVariable(const TJSONObject* jsonVariable, TypeHttpVariable& typeVariable);
  // Its member "V" (an exact name, not a path); nullptr when missing.
  static const TJSONValue* GetValueVariable(const TJSONObject* jsonVariable);
  // The "V" of the variable at the path (json itself for an empty path),
  // when it is a variable of type typeParam.
  static bool GetVariable(const TJSONObject* json, const QString& str, TypeHttpVariable typeParam,
                          const TJSONValue*& jsonValue);
  // The same, as text: true only when "V" is a string or a number.
  static bool GetVariable(const TJSONObject* json, const QString& str, TypeHttpVariable typeParam, QString& val);
  // True when the member is an object; val is then the text of its variable
  // of type TypeHttpChaineBrute, empty when it is not such a variable.
  static bool GetStringBrute(const TJSONObject* json, const QString& str, QString& val);
};

}  // namespace orvane
