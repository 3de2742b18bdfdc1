/*
 * Reads and writes members of a JSON tree by dotted path, and parses text into such a tree under
 * limits of size, depth and count. Parse checks the size, counts depth and values in a first pass,
 * and builds the tree in a second. Path readers go through PaireParChemin, which walks to the
 * parent object and looks up the last segment; writers go through AddPair, which creates that
 * parent when needed. A missing member or one of the wrong kind comes back as nullptr or false.
 * The one piece of shared state is the atomic size limit.
 */
#include "serialisation/xml/utilitaire_json.h"

#include "foundation/text/chaines.h"

#include <QStringList>

#include <atomic>
#include <limits>
#include <string>

namespace orvane {

namespace {

constexpr int32_t kTailleParDefaut = 10000;

// Atomic because the limit is process-wide and may be set while another thread parses; relaxed
// order is enough, since no other data is published with it.
std::atomic<qsizetype> g_tailleMaximale{TJSONUtilitaire::kTailleMaximale};

std::string Cle(const QString& nom) { return nom.toStdString(); }

// Reads a text through without building anything, counting its nesting
// and its values; stops at the first limit passed (Depassement says which)
// and at the first syntax error.
class TCompteurJson final : public nlohmann::json_sax<TJSONValue> {
 public:
  // Stays nullptr on a syntax error, which is how Parse tells a passed limit from invalid text.
  const TexteRessource* Depassement = nullptr;

  bool null() override { return Element(); }
  bool boolean(bool) override { return Element(); }
  bool number_integer(number_integer_t) override { return Element(); }
  bool number_unsigned(number_unsigned_t) override { return Element(); }
  bool number_float(number_float_t, const string_t&) override { return Element(); }
  bool string(string_t&) override { return Element(); }
  bool binary(binary_t&) override { return Element(); }
  bool start_object(std::size_t) override { return Ouvrir(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Fermer(); }
  bool start_array(std::size_t) override { return Ouvrir(); }
  bool end_array() override { return Fermer(); }
  bool parse_error(std::size_t, const std::string&, const TJSONValue::exception&) override { return false; }

 private:
  // Returning false from a callback makes sax_parse stop. For {"a":1,"b":[2]} the count reaches 4:
  // the top object, 1, the array and 2.
  bool Element() {
    if (++elements_ <= TJSONUtilitaire::kElementsMaximum) return true;
    Depassement = &SJsonTropDElements;
    return false;
  }
  // The depth goes up before the comparison, so 256 nested levels pass and the 257th is refused. A
  // container that passes is then counted as a value as well.
  bool Ouvrir() {
    if (++profondeur_ <= TJSONUtilitaire::kProfondeurMaximale) return Element();
    Depassement = &SJsonTropProfond;
    return false;
  }
  bool Fermer() {
    --profondeur_;
    return true;
  }

  int64_t elements_ = 0;
  int32_t profondeur_ = 0;
};

// The number as a signed 64-bit integer; false for a fraction or a value
// beyond the range.
bool NombreEnEntier64(const TJSONValue& v, int64_t& resultat) {
  // Tested first because is_number_integer is also true for unsigned numbers: without this branch,
  // a value of 2^63 or more would be converted to a negative one.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    resultat = static_cast<int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    resultat = v.get<int64_t>();
    return true;
  }
  // Numbers held as floating point end here, even whole ones such as 2.0.
  return false;
}

QString TexteJson(const TJSONValue& v) {
  try {
    // With the replace handler, invalid UTF-8 in a string is written as U+FFFD; the default
    // handler would throw and the whole text would be lost.
    return QString::fromStdString(v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

// ---- Text

void TJSONUtilitaire::SetTailleMaximale(qsizetype octets) { g_tailleMaximale.store(octets, std::memory_order_relaxed); }

qsizetype TJSONUtilitaire::TailleMaximale() { return g_tailleMaximale.load(std::memory_order_relaxed); }

std::unique_ptr<TJSONObject> TJSONUtilitaire::Parse(const QString& chaine, QString* raisonParam) {
  const auto refuser = [raisonParam](const TexteRessource& raison) -> std::unique_ptr<TJSONObject> {
    if (raisonParam) *raisonParam = raison.Charger();
    return nullptr;
  };
  if (raisonParam) raisonParam->clear();
  // A text has at least as many UTF-8 bytes as UTF-16 units: refused before it is converted.
  if (chaine.size() > TailleMaximale()) return refuser(SJsonTropGrand);
  const QByteArray texte = chaine.toUtf8();
  // The first size test cannot catch this case: "é" is one UTF-16 unit but two bytes of UTF-8, so
  // a text of accented letters may double in size.
  if (texte.size() > TailleMaximale()) return refuser(SJsonTropGrand);
  // Counted first: a text past a limit is refused before anything of it is built.
  TCompteurJson compteur;
  if (!TJSONValue::sax_parse(texte.constBegin(), texte.constEnd(), &compteur)) {
    if (compteur.Depassement) return refuser(*compteur.Depassement);
    return nullptr;
  }
  // The same bytes are read again, now to build the tree. Exceptions are off, so a failure gives a
  // discarded value; a valid top array or plain value is refused by the next test.
  TJSONValue valeur = TJSONValue::parse(texte.constBegin(), texte.constEnd(), nullptr, false, false);
  if (valeur.is_discarded() || !valeur.is_object()) return nullptr;
  return std::make_unique<TJSONObject>(std::move(valeur));
}

QString TJSONUtilitaire::ToStr(const TJSONObject* json) {
  if (!json) return QString();
  return TexteJson(*json);
}

// ---- Paths

TJSONObject* TJSONUtilitaire::ObjetParent(TJSONObject* json, const QString& chemin, bool creer) {
  if (!json || !json->is_object()) return nullptr;
  const QStringList segments = chemin.split(u'.');
  TJSONObject* objet = json;
  // Stops before the last segment, which callers get from DernierSegment. A path without a dot
  // therefore returns json itself.
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const std::string cle = Cle(segments[i]);
    auto it = objet->find(cle);
    if (it != objet->end() && it->is_object()) {
      objet = &*it;
      continue;
    }
    if (!creer) return nullptr;
    // Erased rather than overwritten, so that the new object takes the last place. Creating "a.b"
    // in {"a":5} drops the 5 and gives {"a":{}}, ready to receive b.
    if (it != objet->end()) objet->erase(cle);
    TJSONValue& nouveau = (*objet)[cle];
    nouveau = TJSONObject::object();
    objet = &nouveau;
  }
  return objet;
}

const TJSONObject* TJSONUtilitaire::ObjetParent(const TJSONObject* json, const QString& chemin) {
  if (!json || !json->is_object()) return nullptr;
  const QStringList segments = chemin.split(u'.');
  const TJSONObject* objet = json;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const auto it = objet->find(Cle(segments[i]));
    // Unlike the creating overload, a read leaves the tree as it is: "a.b" on {"a":5} ends here.
    if (it == objet->end() || !it->is_object()) return nullptr;
    objet = &*it;
  }
  return objet;
}

QString TJSONUtilitaire::DernierSegment(const QString& chemin) {
  const qsizetype point = chemin.lastIndexOf(u'.');
  return point < 0 ? chemin : chemin.mid(point + 1);
}

const TJSONValue* TJSONUtilitaire::PaireParChemin(const TJSONObject* json, const QString& chemin) {
  const TJSONObject* parent = ObjetParent(json, chemin);
  if (!parent) return nullptr;
  const auto it = parent->find(Cle(DernierSegment(chemin)));
  return it == parent->end() ? nullptr : &*it;
}

const TJSONValue* TJSONUtilitaire::MembreNombre(const TJSONObject* json, const QString& chemin) {
  const TJSONValue* v = PaireParChemin(json, chemin);
  // GetInteger and GetCardinal rely on this filter: a string such as "12" is not converted, it
  // counts as missing.
  return v && v->is_number() ? v : nullptr;
}

// ---- Writing

TJSONObject* TJSONUtilitaire::AddPair(TJSONObject* json, const QString& str, TJSONValue val) {
  const QString chemin = ElaguerBlancsEtControles(str).toString();
  if (!json || !json->is_object() || chemin.isEmpty()) return nullptr;
  TJSONObject* cible = ObjetParent(json, chemin, true);
  if (!cible) return nullptr;
  const std::string cle = Cle(DernierSegment(chemin));
  // Assigning to an existing key would keep its old place. With the erase, setting a to 3 in
  // {"a":1,"b":2} gives {"b":2,"a":3}. Erasing and adding can move the other members in memory, so
  // pointers to them must not be kept across this call.
  cible->erase(cle);
  (*cible)[cle] = std::move(val);
  return cible;
}

TJSONObject* TJSONUtilitaire::SetString(TJSONObject* json, const QString& str, const QString& val) {
  return AddPair(json, str, AjusterFinsDeLigne(val, TTextLineBreakStyle::tlbsLF).toStdString());
}

TJSONObject* TJSONUtilitaire::SetCardinal(TJSONObject* json, const QString& str, uint32_t val) {
  return AddPair(json, str, TJSONValue(static_cast<uint64_t>(val)));
}

TJSONObject* TJSONUtilitaire::AjouterTableau(TJSONObject* json, const QString& nom, std::optional<TJSONValue> objet) {
  if (!objet) return json;
  return AddPair(json, nom, std::move(*objet));
}

TJSONObject TJSONUtilitaire::CreerObjet(int32_t genre, const QString& libelle, int32_t position) {
  TJSONObject objet = TJSONObject::object();
  // Zero is a real value here and is written; only a negative number leaves the member out.
  // CreerObjet(0, QString(), -1) gives {"G":0}.
  if (genre >= 0) SetCardinal(&objet, u"G"_qs, static_cast<uint32_t>(genre));
  if (!libelle.isEmpty()) SetString(&objet, u"L"_qs, libelle);
  if (position >= 0) SetCardinal(&objet, u"P"_qs, static_cast<uint32_t>(position));
  return objet;
}

// ---- Reading

bool TJSONUtilitaire::GetObjet(const TJSONObject* json, const QString& nom, const TJSONObject*& val) {
  val = nullptr;
  const TJSONValue* v = PaireParChemin(json, nom);
  if (!v || !v->is_object()) return false;
  val = v;
  return true;
}

bool TJSONUtilitaire::GetStringNative(const TJSONObject* json, const QString& str, QString& val) {
  val.clear();
  const TJSONValue* v = PaireParChemin(json, str);
  // The kind must be tested before get_ref, which throws when the value is not a string.
  if (!v || !v->is_string()) return false;
  val = QString::fromStdString(v->get_ref<const std::string&>());
  return true;
}

bool TJSONUtilitaire::GetString(const TJSONObject* json, const QString& str, QString& val, int32_t tailleMax) {
  if (!GetStringNative(json, str, val)) return false;
  if (tailleMax != 0) {
    // Done before the cut so that a line break counts as one character. With a limit of 3, "ab",
    // CR LF, "cd" is cut after the LF, and the final conversion returns four characters: the limit
    // does not bound the returned size.
    val = AjusterFinsDeLigne(val, TTextLineBreakStyle::tlbsLF);
    // Negative values other than -1 become 0 and give an empty text.
    const qsizetype taille = tailleMax == -1 ? kTailleParDefaut : qMax(tailleMax, 0);
    if (val.size() > taille) {
      val.truncate(taille);
      // A cut between the two halves of a pair leaves a lone high surrogate at the end; dropping
      // it makes the text one unit shorter than the limit.
      if (!val.isEmpty() && val.back().isHighSurrogate()) val.chop(1);
    }
  }
  val = AjusterFinsDeLigne(val, TTextLineBreakStyle::tlbsCRLF);
  return true;
}

bool TJSONUtilitaire::GetInteger(const TJSONObject* json, const QString& str, int32_t& val) {
  val = 0;
  const TJSONValue* v = MembreNombre(json, str);
  int64_t n = 0;
  if (!v || !NombreEnEntier64(*v, n)) return false;
  // Compared while still 64 bits wide, because narrowing first would hide the overflow: 2147483648
  // is refused here and val stays 0.
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  val = static_cast<int32_t>(n);
  return true;
}

bool TJSONUtilitaire::GetCardinal(const TJSONObject* json, const QString& str, uint32_t& val) {
  val = 0;
  const TJSONValue* v = MembreNombre(json, str);
  int64_t n = 0;
  if (!v || !NombreEnEntier64(*v, n)) return false;
  if (n < 0 || n > std::numeric_limits<uint32_t>::max()) return false;
  val = static_cast<uint32_t>(n);
  return true;
}

bool TJSONUtilitaire::GetTypeVariable(const TJSONObject* jsonVariable, TypeHttpVariable& typeVariable) {
  typeVariable = TypeHttpVariable::TypeHttpCategorie;
  uint32_t type = 0;
  if (!jsonVariable || !GetCardinal(jsonVariable, u"_T"_qs, type)) return false;
  typeVariable = static_cast<TypeHttpVariable>(type & 0xFF);
  return typeVariable <= kDernierTypeHttpVariable;
}

const TJSONValue* TJSONUtilitaire::GetValueVariable(const TJSONObject* jsonVariable) {
  if (!jsonVariable || !jsonVariable->is_object()) return nullptr;
  const auto it = jsonVariable->find("V");
  return it == jsonVariable->end() ? nullptr : &*it;
}

bool TJSONUtilitaire::GetVariable(const TJSONObject* json, const QString& str, TypeHttpVariable typeParam,
                                  const TJSONValue*& jsonValue) {
  jsonValue = nullptr;
  const TJSONObject* variable = nullptr;
  if (str.isEmpty()) {
    variable = json && json->is_object() ? json : nullptr;
  } else {
    // The result can be ignored: on failure variable stays nullptr, which GetTypeVariable refuses.
    GetObjet(json, str, variable);
  }
  TypeHttpVariable type;
  if (!GetTypeVariable(variable, type) || type != typeParam) return false;
  jsonValue = GetValueVariable(variable);
  // A "V" that holds JSON null still counts as found, since the pointer to it is not nullptr.
  return jsonValue != nullptr;
}

bool TJSONUtilitaire::GetVariable(const TJSONObject* json, const QString& str, TypeHttpVariable typeParam,
                                  QString& val) {
  val.clear();
  const TJSONValue* valeur = nullptr;
  if (!GetVariable(json, str, typeParam, valeur)) return false;
  if (valeur->is_string()) {
    val = QString::fromStdString(valeur->get_ref<const std::string&>());
    return true;
  }
  if (valeur->is_number()) {
    // Gives the number as JSON writes it, so 12 becomes "12" and 1.5 becomes "1.5".
    val = TexteJson(*valeur);
    return true;
  }
  // A null, boolean, array or object ends here: the type matched, but val stays empty.
  return false;
}

bool TJSONUtilitaire::GetStringBrute(const TJSONObject* json, const QString& str, QString& val) {
  val.clear();
  const TJSONObject* objet = nullptr;
  if (!GetObjet(json, str, objet)) return false;
  // The empty name makes objet itself the variable. The result is not used: finding an object is
  // enough to return true, and GetVariable leaves val empty when the type differs.
  GetVariable(objet, QString(), TypeHttpVariable::TypeHttpChaineBrute, val);
  return true;
}

}  // namespace orvane
