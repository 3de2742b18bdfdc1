#include "serialisation/xml/utilitaire_json.h"

#include "foundation/text/chaines.h"

#include <QStringList>

#include <atomic>
#include <limits>
#include <string>

namespace orvane {

namespace {

constexpr int32_t kTailleParDefaut = 10000;

std::atomic<qsizetype> g_tailleMaximale{TJSONUtilitaire::kTailleMaximale};

std::string Cle(const QString& nom) { return nom.toStdString(); }

// Reads a text through without building anything, counting its nesting
// and its values; stops at the first limit passed (Depassement says which)
// and at the first syntax error.
class TCompteurJson final : public nlohmann::json_sax<TJSONValue> {
 public:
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
  bool Element() {
    if (++elements_ <= TJSONUtilitaire::kElementsMaximum) return true;
    Depassement = &SJsonTropDElements;
    return false;
  }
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
  return false;
}

QString TexteJson(const TJSONValue& v) {
  try {
    return QString::fromStdString(v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

// ---- Text

void TJSONUtilitaire::SetTailleMaximale(qsizetype octets) { g_tailleMaximale.store(octets, std::memory_order_relaxed); }

qsizetype TJSONUtilitaire::TailleMaximale() { return g_tailleMaximale.load(std::memory_order_relaxed); }

std::unique_ptr<TJSONObject> TJSONUtilitaire::Parse(const QString& AChaine, QString* ARaison) {
  const auto refuser = [ARaison](const TexteRessource& raison) -> std::unique_ptr<TJSONObject> {
    if (ARaison) *ARaison = raison.Charger();
    return nullptr;
  };
  if (ARaison) ARaison->clear();
  // A text has at least as many UTF-8 bytes as UTF-16 units: refused before it is converted.
  if (AChaine.size() > TailleMaximale()) return refuser(SJsonTropGrand);
  const QByteArray texte = AChaine.toUtf8();
  if (texte.size() > TailleMaximale()) return refuser(SJsonTropGrand);
  // Counted first: a text past a limit is refused before anything of it is built.
  TCompteurJson compteur;
  if (!TJSONValue::sax_parse(texte.constBegin(), texte.constEnd(), &compteur)) {
    if (compteur.Depassement) return refuser(*compteur.Depassement);
    return nullptr;
  }
  TJSONValue valeur = TJSONValue::parse(texte.constBegin(), texte.constEnd(), nullptr, false, false);
  if (valeur.is_discarded() || !valeur.is_object()) return nullptr;
  return std::make_unique<TJSONObject>(std::move(valeur));
}

QString TJSONUtilitaire::ToStr(const TJSONObject* AJSON) {
  if (!AJSON) return QString();
  return TexteJson(*AJSON);
}

// ---- Paths

TJSONObject* TJSONUtilitaire::ObjetParent(TJSONObject* AJSON, const QString& AChemin, bool ACreer) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  const QStringList segments = AChemin.split(u'.');
  TJSONObject* objet = AJSON;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const std::string cle = Cle(segments[i]);
    auto it = objet->find(cle);
    if (it != objet->end() && it->is_object()) {
      objet = &*it;
      continue;
    }
    if (!ACreer) return nullptr;
    if (it != objet->end()) objet->erase(cle);
    TJSONValue& nouveau = (*objet)[cle];
    nouveau = TJSONObject::object();
    objet = &nouveau;
  }
  return objet;
}

const TJSONObject* TJSONUtilitaire::ObjetParent(const TJSONObject* AJSON, const QString& AChemin) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  const QStringList segments = AChemin.split(u'.');
  const TJSONObject* objet = AJSON;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const auto it = objet->find(Cle(segments[i]));
    if (it == objet->end() || !it->is_object()) return nullptr;
    objet = &*it;
  }
  return objet;
}

QString TJSONUtilitaire::DernierSegment(const QString& AChemin) {
  const qsizetype point = AChemin.lastIndexOf(u'.');
  return point < 0 ? AChemin : AChemin.mid(point + 1);
}

const TJSONValue* TJSONUtilitaire::PaireParChemin(const TJSONObject* AJSON, const QString& AChemin) {
  const TJSONObject* parent = ObjetParent(AJSON, AChemin);
  if (!parent) return nullptr;
  const auto it = parent->find(Cle(DernierSegment(AChemin)));
  return it == parent->end() ? nullptr : &*it;
}

const TJSONValue* TJSONUtilitaire::MembreNombre(const TJSONObject* AJSON, const QString& AChemin) {
  const TJSONValue* v = PaireParChemin(AJSON, AChemin);
  return v && v->is_number() ? v : nullptr;
}

// ---- Writing

TJSONObject* TJSONUtilitaire::AddPair(TJSONObject* AJSON, const QString& Str, TJSONValue Val) {
  const QString chemin = ElaguerBlancsEtControles(Str).toString();
  if (!AJSON || !AJSON->is_object() || chemin.isEmpty()) return nullptr;
  TJSONObject* cible = ObjetParent(AJSON, chemin, true);
  if (!cible) return nullptr;
  const std::string cle = Cle(DernierSegment(chemin));
  cible->erase(cle);
  (*cible)[cle] = std::move(Val);
  return cible;
}

TJSONObject* TJSONUtilitaire::SetString(TJSONObject* AJSON, const QString& Str, const QString& Val) {
  return AddPair(AJSON, Str, AjusterFinsDeLigne(Val, TTextLineBreakStyle::tlbsLF).toStdString());
}

TJSONObject* TJSONUtilitaire::SetCardinal(TJSONObject* AJSON, const QString& Str, uint32_t Val) {
  return AddPair(AJSON, Str, TJSONValue(static_cast<uint64_t>(Val)));
}

TJSONObject* TJSONUtilitaire::AjouterTableau(TJSONObject* AJSON, const QString& ANom,
                                             std::optional<TJSONValue> AObjet) {
  if (!AObjet) return AJSON;
  return AddPair(AJSON, ANom, std::move(*AObjet));
}

TJSONObject TJSONUtilitaire::CreerObjet(int32_t AGenre, const QString& ALibelle, int32_t APosition) {
  TJSONObject objet = TJSONObject::object();
  if (AGenre >= 0) SetCardinal(&objet, u"G"_qs, static_cast<uint32_t>(AGenre));
  if (!ALibelle.isEmpty()) SetString(&objet, u"L"_qs, ALibelle);
  if (APosition >= 0) SetCardinal(&objet, u"P"_qs, static_cast<uint32_t>(APosition));
  return objet;
}

// ---- Reading

bool TJSONUtilitaire::GetObjet(const TJSONObject* AJSON, const QString& ANom, const TJSONObject*& Val) {
  Val = nullptr;
  const TJSONValue* v = PaireParChemin(AJSON, ANom);
  if (!v || !v->is_object()) return false;
  Val = v;
  return true;
}

bool TJSONUtilitaire::GetStringNative(const TJSONObject* AJSON, const QString& Str, QString& Val) {
  Val.clear();
  const TJSONValue* v = PaireParChemin(AJSON, Str);
  if (!v || !v->is_string()) return false;
  Val = QString::fromStdString(v->get_ref<const std::string&>());
  return true;
}

bool TJSONUtilitaire::GetString(const TJSONObject* AJSON, const QString& Str, QString& Val, int32_t ATailleMax) {
  if (!GetStringNative(AJSON, Str, Val)) return false;
  if (ATailleMax != 0) {
    Val = AjusterFinsDeLigne(Val, TTextLineBreakStyle::tlbsLF);
    const qsizetype taille = ATailleMax == -1 ? kTailleParDefaut : qMax(ATailleMax, 0);
    if (Val.size() > taille) {
      Val.truncate(taille);
      if (!Val.isEmpty() && Val.back().isHighSurrogate()) Val.chop(1);
    }
  }
  Val = AjusterFinsDeLigne(Val, TTextLineBreakStyle::tlbsCRLF);
  return true;
}

bool TJSONUtilitaire::GetInteger(const TJSONObject* AJSON, const QString& Str, int32_t& Val) {
  Val = 0;
  const TJSONValue* v = MembreNombre(AJSON, Str);
  int64_t n = 0;
  if (!v || !NombreEnEntier64(*v, n)) return false;
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  Val = static_cast<int32_t>(n);
  return true;
}

bool TJSONUtilitaire::GetCardinal(const TJSONObject* AJSON, const QString& Str, uint32_t& Val) {
  Val = 0;
  const TJSONValue* v = MembreNombre(AJSON, Str);
  int64_t n = 0;
  if (!v || !NombreEnEntier64(*v, n)) return false;
  if (n < 0 || n > std::numeric_limits<uint32_t>::max()) return false;
  Val = static_cast<uint32_t>(n);
  return true;
}

bool TJSONUtilitaire::GetTypeVariable(const TJSONObject* AJSONVariable, TypeHttpVariable& ATypeVariable) {
  ATypeVariable = TypeHttpVariable::TypeHttpCategorie;
  uint32_t type = 0;
  if (!AJSONVariable || !GetCardinal(AJSONVariable, u"_T"_qs, type)) return false;
  ATypeVariable = static_cast<TypeHttpVariable>(type & 0xFF);
  return ATypeVariable <= kDernierTypeHttpVariable;
}

const TJSONValue* TJSONUtilitaire::GetValueVariable(const TJSONObject* AJSONVariable) {
  if (!AJSONVariable || !AJSONVariable->is_object()) return nullptr;
  const auto it = AJSONVariable->find("V");
  return it == AJSONVariable->end() ? nullptr : &*it;
}

bool TJSONUtilitaire::GetVariable(const TJSONObject* AJSON, const QString& Str, TypeHttpVariable AType,
                                  const TJSONValue*& AJSONValue) {
  AJSONValue = nullptr;
  const TJSONObject* variable = nullptr;
  if (Str.isEmpty()) {
    variable = AJSON && AJSON->is_object() ? AJSON : nullptr;
  } else {
    GetObjet(AJSON, Str, variable);
  }
  TypeHttpVariable type;
  if (!GetTypeVariable(variable, type) || type != AType) return false;
  AJSONValue = GetValueVariable(variable);
  return AJSONValue != nullptr;
}

bool TJSONUtilitaire::GetVariable(const TJSONObject* AJSON, const QString& Str, TypeHttpVariable AType, QString& Val) {
  Val.clear();
  const TJSONValue* valeur = nullptr;
  if (!GetVariable(AJSON, Str, AType, valeur)) return false;
  if (valeur->is_string()) {
    Val = QString::fromStdString(valeur->get_ref<const std::string&>());
    return true;
  }
  if (valeur->is_number()) {
    Val = TexteJson(*valeur);
    return true;
  }
  return false;
}

bool TJSONUtilitaire::GetStringBrute(const TJSONObject* AJSON, const QString& Str, QString& Val) {
  Val.clear();
  const TJSONObject* objet = nullptr;
  if (!GetObjet(AJSON, Str, objet)) return false;
  GetVariable(objet, QString(), TypeHttpVariable::TypeHttpChaineBrute, Val);
  return true;
}

}  // namespace orvane
