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
  // Never raises. With ARaison, a text refused for a limit leaves there why
  // (SJsonTropGrand, SJsonTropProfond, SJsonTropDElements); otherwise it is
  // cleared.
  static std::unique_ptr<TJSONObject> Parse(const QString& AChaine, QString* ARaison = nullptr);
  // The compact JSON text (no white space between tokens); empty for
  // nullptr and when writing fails.
  static QString ToStr(const TJSONObject* AJSON);

  // ---- Paths

  // The object reached through every segment of the path but the last;
  // nullptr for nullptr or when a step is missing or no object. With
  // ACreer, a missing step (or one that is no object, which is removed)
  // becomes a new empty object added at the end.
  static TJSONObject* ObjetParent(TJSONObject* AJSON, const QString& AChemin, bool ACreer);
  static const TJSONObject* ObjetParent(const TJSONObject* AJSON, const QString& AChemin);
  // The last segment (the whole path without "."; empty for an empty path).
  static QString DernierSegment(const QString& AChemin);
  // The value of the member that the path names; nullptr when missing.
  static const TJSONValue* PaireParChemin(const TJSONObject* AJSON, const QString& AChemin);
  // The same when it is a number.
  static const TJSONValue* MembreNombre(const TJSONObject* AJSON, const QString& AChemin);

  // ---- Writing

  // Stores Val at the path (trimmed of blanks and control characters at
  // both ends), creating the objects on the way; an existing member of that
  // name is removed first, so the new one comes last. Returns the object
  // that holds it; nullptr (and nothing stored) for a nullptr or non-object
  // AJSON or an empty path.
  static TJSONObject* AddPair(TJSONObject* AJSON, const QString& Str, TJSONValue Val);
  // A string, its line breaks stored as LF.
  static TJSONObject* SetString(TJSONObject* AJSON, const QString& Str, const QString& Val);
  static TJSONObject* SetCardinal(TJSONObject* AJSON, const QString& Str, uint32_t Val);
  // No array: AJSON unchanged; otherwise AddPair.
  static TJSONObject* AjouterTableau(TJSONObject* AJSON, const QString& ANom, std::optional<TJSONValue> AObjet);
  // An object with up to three members in this order: "G" (kind) when not
  // negative, "L" (label) when not empty, "P" (position) when not negative.
  static TJSONObject CreerObjet(int32_t AGenre, const QString& ALibelle, int32_t APosition);

  // ---- Reading. The out argument is cleared first; the result tells
  // whether a value was found.

  static bool GetObjet(const TJSONObject* AJSON, const QString& ANom, const TJSONObject*& Val);
  // A string member (a number does not count).
  static bool GetStringNative(const TJSONObject* AJSON, const QString& Str, QString& Val);
  // GetStringNative; with ATailleMax not 0 the text (line breaks as LF) is
  // cut to its first ATailleMax characters (-1: 10000); the line breaks are
  // then given as CR LF. A cut never leaves half of a surrogate pair.
  static bool GetString(const TJSONObject* AJSON, const QString& Str, QString& Val, int32_t ATailleMax);
  // A whole number from -2147483648 to 2147483647 (a fraction, a value out
  // of range or another kind gives false and 0).
  static bool GetInteger(const TJSONObject* AJSON, const QString& Str, int32_t& Val);
  // A whole number from 0 to 4294967295 (a larger one is refused too).
  static bool GetCardinal(const TJSONObject* AJSON, const QString& Str, uint32_t& Val);
  // The type of a variable object: the low byte of its "_T" (0 when it has
  // none); true when that byte is a valid type (0 to 27).
  static bool GetTypeVariable(const TJSONObject* AJSONVariable, TypeHttpVariable& ATypeVariable);
  // Its member "V" (an exact name, not a path); nullptr when missing.
  static const TJSONValue* GetValueVariable(const TJSONObject* AJSONVariable);
  // The "V" of the variable at the path (AJSON itself for an empty path),
  // when it is a variable of type AType.
  static bool GetVariable(const TJSONObject* AJSON, const QString& Str, TypeHttpVariable AType,
                          const TJSONValue*& AJSONValue);
  // The same, as text: true only when "V" is a string or a number.
  static bool GetVariable(const TJSONObject* AJSON, const QString& Str, TypeHttpVariable AType, QString& Val);
  // True when the member is an object; Val is then the text of its variable
  // of type TypeHttpChaineBrute, empty when it is not such a variable.
  static bool GetStringBrute(const TJSONObject* AJSON, const QString& Str, QString& Val);
};

}  // namespace orvane
