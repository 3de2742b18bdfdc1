/*
 * Builds the table of translated texts and answers lookups by key, by module and number, or by
 * resource text. The constructor settles the language list, reads the tables of the language
 * module, then lets the catalogues claim keys and fill missing default texts. Each key owns one
 * TChaineMultilingue, shared by the other indexes through plain pointers, and a language is
 * designated everywhere by its position in FLangues. Lookups end in GetTraduction, which reads the
 * latest published version of the texts. The singleton at the end creates the dictionary, hands
 * out references and releases it, and the start-up check relies on it.
 */
#include "application/dictionnaire_traductions.h"

#include "application/application_orvane.h"
#include "application/langues/changement_de_langue.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/services_application/hooks_traduction.h"
#include "foundation/systeme/thread.h"
#include "foundation/text/echappements.h"
#include "foundation/text/entites_sgml.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>

namespace orvane {

namespace {

const QString kChaines = QStringLiteral("CHAINES");

// A text that is defined even when empty.
QString Defini(const QString& texte) { return texte.isNull() ? QStringLiteral("") : texte; }

// Brings every line end to CR LF by going through a lone LF. The first replacement must come
// first: otherwise the CR of an existing pair would count as a line end of its own and the pair
// would be doubled. For example "a", CR LF, "b", CR, "c" ends with two CR LF pairs.
QString NormaliserFinsDeLigne(QString texte) {
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\r', u'\n');
  texte.replace(u"\n"_qs, u"\r\n"_qs);
  return texte;
}

// Leading and trailing characters at or below the blank removed.
QString Rogner(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte.at(debut).unicode() <= u' ') ++debut;
  while (fin > debut && texte.at(fin - 1).unicode() <= u' ') --fin;
  // Defini keeps an all-blank text non-null, so that it reads as an empty translation and not as a
  // missing one.
  return Defini(texte.mid(debut, fin - debut));
}

QString DecoderEntitesXml(const QString& texte) {
  static const TEntitesXml entites;
  return DecoderEntites(texte, entites, false);
}

// Packs the pair in one key, the module in the high half: module 1 and id 5 give 0x100000005.
// Pairs stay distinct as long as the id fits in 32 bits.
uint64_t CleModuleEtId(uintptr_t module, uintptr_t id) {
  return (static_cast<uint64_t>(module) << 32) ^ static_cast<uint64_t>(id);
}

// The body of a wide literal starting at debut: its text, and the position
// one past its closing quote.
QString LireLitteral(const QString& catalogue, qsizetype debut, qsizetype& suite) {
  // Copies whole runs up to the next quote or backslash, whichever comes first, so an escaped
  // quote is taken as text and does not close the literal. Without a closing quote the rest of the
  // catalogue becomes the text and suite is set to its end, which leaves nothing for later
  // searches.
  QString texte;
  qsizetype p = debut;
  for (;;) {
    const qsizetype guillemet = catalogue.indexOf(u'"', p);
    const qsizetype barre = catalogue.indexOf(u'\\', p);
    if (guillemet < 0) {
      texte += catalogue.mid(p);
      suite = catalogue.size();
      break;
    }
    if (barre < 0 || guillemet < barre) {
      texte += catalogue.mid(p, guillemet - p);
      suite = guillemet + 1;
      break;
    }
    texte += catalogue.mid(p, barre - p);
    if (barre + 1 >= catalogue.size()) {
      suite = catalogue.size();
      break;
    }
    const QChar e = catalogue.at(barre + 1);
    p = barre + 2;
    if (e == u'r') {
      texte += u'\r';
    } else if (e == u'n') {
      texte += u'\n';
    } else if (e == u't') {
      texte += u'\t';
    } else if (e == u'x') {
      // Reads exactly four hexadecimal digits, shifting four bits for each: \x00e9 gives 0xE9. If
      // the catalogue ends too soon or a digit is invalid, hexa turns false, the letter x is kept
      // as text and reading resumes right after it, since p already stands there.
      uint32_t code = 0;
      bool hexa = barre + 6 <= catalogue.size();
      for (qsizetype i = 0; hexa && i < 4; ++i) {
        const int chiffre = QStringView(catalogue).mid(barre + 2 + i, 1).toInt(&hexa, 16);
        code = code << 4 | static_cast<uint32_t>(chiffre);
      }
      if (hexa) {
        texte += QChar(static_cast<char16_t>(code));
        p = barre + 6;
      } else {
        texte += e;
      }
    } else {
      texte += e;
    }
  }
  // Done after the escapes are resolved, so a lone \n written in the literal also comes out as CR
  // LF.
  return NormaliserFinsDeLigne(texte);
}

}  // namespace

// ---------------------------------------------------------------- scanners

std::vector<TypeEntreeChaines> AnalyserTableChaines(const QString& table) {
  static const QString kNumero = QStringLiteral("numero=\"");
  static const QString kCle = QStringLiteral("cle=\"");
  static const QString kFin = QStringLiteral("</chaine>");
  // A plain forward scan, not an XML parse: it expects numero before cle, attributes in double
  // quotes, and the text straight after cle. It stops at the first entry whose key or closing tag
  // is incomplete and returns those read so far.
  std::vector<TypeEntreeChaines> entrees;
  qsizetype position = 0;
  for (;;) {
    TypeEntreeChaines entree;
    const qsizetype numero = table.indexOf(kNumero, position);
    if (numero >= 0) {
      const qsizetype debut = numero + kNumero.size();
      const qsizetype fin = table.indexOf(u'"', debut);
      entree.Numero = table.mid(debut, fin < 0 ? -1 : fin - debut);
    }
    const qsizetype cle = table.indexOf(kCle, position);
    if (cle < 0) break;
    const qsizetype debutCle = cle + kCle.size();
    const qsizetype finCle = table.indexOf(u'"', debutCle);
    if (finCle < 0) break;
    entree.Cle = DecoderEntitesXml(table.mid(debutCle, finCle - debutCle));
    // A slash right after the key's closing quote marks an element without content. Its text is
    // set to empty but non-null, and no closing tag is searched, which would otherwise swallow the
    // next entry.
    if (finCle + 1 < table.size() && table.at(finCle + 1) == u'/') {
      entree.Texte = QStringLiteral("");
      position = finCle + 2;
    } else {
      // Skips the closing quote and the '>' after it.
      const qsizetype debutTexte = finCle + 2;
      const qsizetype finTexte = table.indexOf(kFin, debutTexte);
      if (finTexte < 0) break;
      // The order matters: line ends are normalised on the raw text, so characters produced by
      // entities are left as decoded, while blanks produced by entities at either end are still
      // trimmed.
      entree.Texte = Rogner(DecoderEntitesXml(NormaliserFinsDeLigne(table.mid(debutTexte, finTexte - debutTexte))));
      position = finTexte + kFin.size();
    }
    entrees.push_back(std::move(entree));
  }
  return entrees;
}

// Walks two parts of the catalogue with separate cursors: position follows the '#define' lines,
// positionTable the literals. Literals are searched only forward, so they must stand in the same
// order as the defines. A missing literal leaves positionTable where it was and the entry's text
// null.
std::vector<TypeEntreeCatalogue> AnalyserCatalogueTextes(const QString& catalogue) {
  static const QString kDefine = QStringLiteral("#define ");
  std::vector<TypeEntreeCatalogue> entrees;
  qsizetype position = 0;
  qsizetype positionTable = 0;
  for (;;) {
    const qsizetype define = catalogue.indexOf(kDefine, position);
    if (define < 0) break;
    const qsizetype debutCle = define + kDefine.size();
    const qsizetype blanc = catalogue.indexOf(u' ', debutCle);
    if (blanc < 0) break;
    TypeEntreeCatalogue entree;
    entree.Cle = catalogue.mid(debutCle, blanc - debutCle);
    // The number is read from exactly five characters. With "#define ABC 00042" the blank is at
    // 11, characters 12 to 16 give 42, and the next search starts at 18.
    entree.Numero = catalogue.mid(blanc + 1, 5).toUInt();
    position = blanc + 7;
    // The leading tab and the trailing comma make the whole key match, so a key that ends or
    // begins another one is not mistaken for it.
    const QString marque = u'\t' + entree.Cle + u",\tL\""_qs;
    const qsizetype litteral = catalogue.indexOf(marque, positionTable);
    if (litteral >= 0) entree.Texte = Defini(LireLitteral(catalogue, litteral + marque.size(), positionTable));
    entrees.push_back(std::move(entree));
  }
  return entrees;
}

// ---------------------------------------------------------------- TChaineMultilingue

TChaineMultilingue::TChaineMultilingue(size_t nombreLangues)
    : FDefinies(nombreLangues, false), FTraductionsInit(nombreLangues), FPersonnalisees(nombreLangues, false) {
  FVersions.push_back(std::make_unique<std::vector<QString>>(nombreLangues));
  FTraductions.store(FVersions.back().get(), std::memory_order_release);
}

// Tries the preferred languages in order. With langues {12, 9} and preferees {10, 9}, 10 is not in
// the list and 9 gives position 1; if that text is undefined, the one at indiceDefaut is taken. A
// null result means that the default is undefined too, which callers distinguish from an empty
// translation.
QString TChaineMultilingue::GetTraduction(const TypeLangues& langues, size_t indiceDefaut, bool ajouterPrefixe,
                                          const TypeLangues& preferees) const {
  // The acquire pairs with the release store of the publication, so the reader sees the complete
  // vector behind the pointer. The version is loaded once and kept for the whole call.
  const std::vector<QString>& traductions = *FTraductions.load(std::memory_order_acquire);
  if (langues.size() == 1) return FDefinies[0] ? traductions[0] : QString();
  const QString* texte = nullptr;
  for (uint16_t langue : preferees) {
    const auto it = std::find(langues.begin(), langues.end(), langue);
    if (it == langues.end()) continue;
    const size_t indice = static_cast<size_t>(it - langues.begin());
    if (!FDefinies[indice]) continue;
    texte = &traductions[indice];
    break;
  }
  if (!texte) {
    if (!FDefinies[indiceDefaut]) return QString();
    texte = &traductions[indiceDefaut];
  }
  return ajouterPrefixe ? FPrefixe + *texte : *texte;
}

void TChaineMultilingue::SetTraductionDeLangue(size_t indice, const QString& texte) {
  // While the dictionary is built: nobody reads yet.
  (*FVersions.back())[indice] = Defini(texte);
  FDefinies[indice] = true;
}

bool TChaineMultilingue::Referencer() {
  const bool deja = FDejaReferencee;
  FDejaReferencee = true;
  return deja;
}

void TChaineMultilingue::PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation, size_t indice,
                                                  uint16_t idLangue) {
  if (!FDefinies[indice]) return;
  // Works on a copy, as readers may be using the current version. The first time, the text is
  // saved as the starting point; later ones restore it first, so rewriting "Client" twice does not
  // apply the second change to the result of the first.
  auto version = std::make_unique<std::vector<QString>>(*FVersions.back());
  if (!FPersonnalisees[indice]) {
    FTraductionsInit[indice] = (*version)[indice];
    FPersonnalisees[indice] = true;
  } else {
    (*version)[indice] = FTraductionsInit[indice];
  }
  personnalisation->Personnaliser((*version)[indice], idLangue);
  // Stored before being published, so that the version already has its owner when a reader can
  // reach it. Growing FVersions moves the owning pointers, not the vectors they point to.
  FVersions.push_back(std::move(version));
  FTraductions.store(FVersions.back().get(), std::memory_order_release);
}

// ---------------------------------------------------------------- TDictionnaireTraductions

TDictionnaireTraductions::TDictionnaireTraductions(const TypeSourcesDictionnaire& sources)
    : TObjetInterfacable(true), FAjouterPrefixe(sources.AjouterPrefixe) {
  if (!sources.Module) throw Exception(SInstallationIncorrecteModuleRessources);
  for (uint16_t langue : sources.Module->Langues(plateforme::kTypeRcData, kChaines)) {
    if (std::find(FLangues.begin(), FLangues.end(), langue) == FLangues.end()) FLangues.push_back(langue);
  }
  auto francais = std::find(FLangues.begin(), FLangues.end(), kLangueFrancais);
  // French is added even when the module has no French table, because the catalogue's texts need a
  // position. The list must be complete before any table is read: Trouver sizes each new string by
  // it.
  if (francais == FLangues.end()) {
    FLangues.push_back(kLangueFrancais);
    francais = FLangues.end() - 1;
  }
  FIndiceLangueParDefaut = static_cast<size_t>(francais - FLangues.begin());
  for (size_t i = 0; i < FLangues.size(); ++i) {
    if (const QByteArray* table = sources.Module->Chercher(plateforme::kTypeRcData, kChaines, FLangues[i]))
      LireTableChaines(i, *table);
  }
  // Catalogues come after the tables, so that a compiled text only fills a default translation the
  // module did not give.
  for (size_t m = 0; m < sources.Catalogues.size(); ++m) AnalyserCatalogue(m, sources.Catalogues[m]);
}

bool TDictionnaireTraductions::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDictionnaireTraductions>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TDictionnaireTraductions::QueryInterface(const TGUID& iid, void** objet) {
  *objet = nullptr;
  return GetInterface(iid, objet) ? S_OK : E_NOINTERFACE;
}

int32_t TDictionnaireTraductions::_AddRef() { return FReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t TDictionnaireTraductions::_Release() {
  const int32_t reste = FReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The construction test keeps a reference taken and dropped inside the constructor from freeing
  // an unfinished object, and the destruction test prevents a second free.
  if (reste == 0 && EstConstruit() && !EstEnDestruction()) {
    // Nobody else holds it any more: the releasing thread takes it over.
    DetacherDuThread();
    TObjetInterfacable::Free();
  }
  return reste;
}

void TDictionnaireTraductions::Free() {
  // Still referenced: counted on the base too, so that it raises and keeps the memory.
  if (FReferences.load(std::memory_order_acquire) != 0) TObjetInterfacable::_AddRef();
  TObjetInterfacable::Free();
}

TChaineMultilingue& TDictionnaireTraductions::Trouver(const QString& cle) {
  // Spellings that differ only by case share one string, owned by this hash. The other index holds
  // a bare pointer, which stays valid when either hash grows because the string itself does not
  // move.
  std::shared_ptr<TChaineMultilingue>& chaine = FDictParCle[cle.toLower()];
  if (!chaine) chaine = std::make_shared<TChaineMultilingue>(FLangues.size());
  FDictParCleTelleQuelle.insert(cle, chaine.get());
  return *chaine;
}

void TDictionnaireTraductions::LireTableChaines(size_t indice, const QByteArray& octets) {
  QString table = QString::fromUtf8(octets);
  if (table.startsWith(QChar(0xFEFF))) table.remove(0, 1);
  for (const TypeEntreeChaines& entree : AnalyserTableChaines(table)) {
    TChaineMultilingue& chaine = Trouver(entree.Cle);
    // The prefix is common to all languages, so the last table read decides it. Number 123 gives
    // "123 " with its separating blank, and an entry without number gives no prefix.
    if (!entree.Cle.contains(QStringView(kMarqueSansNumero)))
      chaine.FPrefixe = entree.Numero.isEmpty() ? QString() : entree.Numero + u' ';
    chaine.SetTraductionDeLangue(indice, entree.Texte);
  }
}

void TDictionnaireTraductions::AnalyserCatalogue(uintptr_t module, const QString& catalogue) {
  for (const TypeEntreeCatalogue& entree : AnalyserCatalogueTextes(catalogue)) {
    TChaineMultilingue& chaine = Trouver(entree.Cle);
    // The claim is kept on the shared string, so two catalogue keys differing only by case, or the
    // same key in two catalogues, also count as a duplicate.
    if (chaine.Referencer()) throw Exception(SCleTraductionEnDoublon, {entree.Cle});
    const auto [it, ajoute] = FDictParModuleEtIdRessource.emplace(CleModuleEtId(module, entree.Numero), &chaine);
    if (!ajoute) throw Exception(SRessourceTraductionEnDoublon, {qint64(module), qint64(entree.Numero)});
    // A null text means that no literal was found and leaves the translation undefined. An empty
    // translation from the module counts as defined and is not replaced.
    if (!chaine.Definie(FIndiceLangueParDefaut) && !entree.Texte.isNull())
      chaine.SetTraductionDeLangue(FIndiceLangueParDefaut, Rogner(entree.Texte));
  }
}

QString TDictionnaireTraductions::Traduction(const TChaineMultilingue& chaine) const {
  static const TypeLangues kAucune;
  return chaine.GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe,
                              FLangues.size() == 1 ? kAucune : LanguesPrefereesThread());
}

TypeLangues TDictionnaireTraductions::Langues() { return FLangues; }

TypeLangues TDictionnaireTraductions::LanguesEvaluees() {
  // With a single language the thread's preferences play no part, as in Traduction. Otherwise the
  // list keeps the thread's order without duplicates, and the default language appears when none
  // of the preferred ones is held.
  if (FLangues.size() == 1) return FLangues;
  TypeLangues evaluees;
  for (uint16_t langue : LanguesPrefereesThread()) {
    if (std::find(FLangues.begin(), FLangues.end(), langue) != FLangues.end() &&
        std::find(evaluees.begin(), evaluees.end(), langue) == evaluees.end())
      evaluees.push_back(langue);
  }
  if (evaluees.empty()) evaluees.push_back(FLangues[FIndiceLangueParDefaut]);
  return evaluees;
}

QString TDictionnaireTraductions::TraductionParCle(const QString& cle) {
  // Asked nearly always as the sources write it: found so without folding.
  if (const auto tel = FDictParCleTelleQuelle.constFind(cle); tel != FDictParCleTelleQuelle.constEnd())
    return Traduction(**tel);
  const auto it = FDictParCle.constFind(cle.toLower());
  return it == FDictParCle.constEnd() ? QString() : Traduction(**it);
}

QString TDictionnaireTraductions::TraductionParRessource(uintptr_t module, uintptr_t idRessource) {
  const auto it = FDictParModuleEtIdRessource.find(CleModuleEtId(module, idRessource));
  return it == FDictParModuleEtIdRessource.end() ? QString() : Traduction(*it->second);
}

QString TDictionnaireTraductions::TraductionDeTexte(const TexteRessource& texte) {
  TChaineMultilingue* chaine = nullptr;
  bool connu = false;
  {
    // Lookups share this lock and release it before searching by key; a thread that misses then
    // takes it exclusively to write. Two threads may miss together, but both store the same
    // answer.
    std::shared_lock lecture(FVerrouCache);
    const auto it = FDictParTexte.find(&texte);
    // A text built on the stack may reuse an address: the key pointer tells.
    if (it != FDictParTexte.end() && it->second.cle == texte.cle) {
      chaine = it->second.chaine;
      connu = true;
    }
  }
  if (!connu) {
    const auto trouve = FDictParCle.constFind(QString::fromLatin1(texte.cle).toLower());
    chaine = trouve == FDictParCle.constEnd() ? nullptr : trouve->get();
    std::lock_guard ecriture(FVerrouCache);
    // Unknown keys are stored as well, with a null string, so their search is not repeated. An
    // entry left by another text at the same address is overwritten.
    FDictParTexte.insert_or_assign(&texte, TexteConnu{texte.cle, chaine});
  }
  return chaine ? Traduction(*chaine) : QString();
}

void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation,
                                                        uint16_t idLangue) {
  // Serialises personalisations, since each one copies the latest version and appends to
  // FVersions. Lookups do not take this lock.
  std::lock_guard verrou(FSectionCritique);
  const auto it = std::find(FLangues.begin(), FLangues.end(), idLangue);
  if (it == FLangues.end()) return;
  const size_t indice = static_cast<size_t>(it - FLangues.begin());
  for (const auto& chaine : std::as_const(FDictParCle))
    chaine->PersonnaliserTraductions(personnalisation, indice, idLangue);
  // The low ten bits hold the primary language: 1036 (0x40C) gives 12. A regional language
  // therefore also rewrites the texts of its neutral language when the dictionary has it. When
  // idLangue is already neutral both searches find the same position, and the return avoids a
  // second pass.
  const auto neutre = std::find(FLangues.begin(), FLangues.end(), static_cast<uint16_t>(idLangue & 0x3FF));
  if (neutre == FLangues.end() || neutre == it) return;
  const size_t indiceNeutre = static_cast<size_t>(neutre - FLangues.begin());
  for (const auto& chaine : std::as_const(FDictParCle))
    chaine->PersonnaliserTraductions(personnalisation, indiceNeutre, idLangue);
}

// Both indexes must hold something: tables without a catalogue, or a catalogue without entries, do
// not count as loaded.
bool TDictionnaireTraductions::EstCharge() { return !FDictParCle.isEmpty() && !FDictParModuleEtIdRessource.empty(); }

// ---------------------------------------------------------------- singleton

namespace {

// Guards g_dictionnaire and g_catalogue. It is not recursive, so it is held for short copies and
// not while the dictionary is built or released.
std::mutex g_verrouSingleton;
IPtr<IDictionnaireTraductions> g_dictionnaire;
QString g_catalogue;
// Main thread only.
bool g_tentative = false;
bool g_enCours = false;

}  // namespace

IPtr<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  {
    std::lock_guard verrou(g_verrouSingleton);
    if (g_dictionnaire) return g_dictionnaire;
  }
  if (!TThread::EstThreadPrincipal() || g_tentative || g_enCours) return {};
  // Set before the work starts: a text requested during the loading comes back here and gets no
  // dictionary instead of starting a second creation. It stays set after a failure, so creation is
  // not tried again until Finaliser clears it.
  g_tentative = true;
  g_enCours = true;
  IPtr<IDictionnaireTraductions> dictionnaire;
  try {
    ChargerModuleDeRessourcesParDefaut();
    // The shared pointer keeps the resources alive while the constructor reads them through the
    // bare pointer in sources.
    const std::shared_ptr<const plateforme::TypeModuleRessources> module = ModuleDeRessourcesAttache();
    TypeSourcesDictionnaire sources;
    sources.Module = module.get();
    {
      std::lock_guard verrou(g_verrouSingleton);
      if (!g_catalogue.isEmpty()) sources.Catalogues.push_back(g_catalogue);
    }
    sources.AjouterPrefixe =
        QCoreApplication::arguments().join(u' ').contains(u"-NumerosClesTraduction"_qs, Qt::CaseSensitive);
    dictionnaire = Creer<TDictionnaireTraductions>(sources);
  } catch (const std::exception&) {
    // Texts keep their compiled French; the start-up check reports it.
  }
  g_enCours = false;
  if (!dictionnaire) return {};
  {
    std::lock_guard verrou(g_verrouSingleton);
    g_dictionnaire = dictionnaire;
  }
  TClasseFinalisable::Recenser<TSingletonDictionnaireTraductions>(cfFinalisationTardive);
  return dictionnaire;
}

void TSingletonDictionnaireTraductions::SetCatalogueACharger(const QString& catalogue) {
  std::lock_guard verrou(g_verrouSingleton);
  g_catalogue = catalogue;
}

void TSingletonDictionnaireTraductions::Finaliser() {
  IPtr<IDictionnaireTraductions> dictionnaire;
  {
    std::lock_guard verrou(g_verrouSingleton);
    // Taken out under the lock but released after it, because destruction must not run while other
    // threads wait here or while a nested GetDictionnaire needs the same mutex. A thread still
    // holding a reference keeps the dictionary alive until it drops it.
    dictionnaire = std::move(g_dictionnaire);
    g_dictionnaire = nullptr;
  }
  dictionnaire = nullptr;
  g_tentative = false;
  LibererChangementDeLangue();
}

QString TraduireTexteRessource(const TexteRessource& texte) {
  const IPtr<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire) return QString();
  // The cast holds because GetDictionnaire stores no other class than TDictionnaireTraductions.
  // The local reference keeps the object alive during the lookup, even if Finaliser runs
  // meanwhile.
  return static_cast<TDictionnaireTraductions*>(dictionnaire.get())->TraductionDeTexte(texte);
}

namespace {

TypeVerificationInitialisation g_verificationPrecedente = nullptr;

void VerifierDictionnaire() {
  // The check installed earlier runs first and may raise before this one. The GetDictionnaire that
  // follows creates the dictionary if this is the first request on the main thread.
  if (g_verificationPrecedente) g_verificationPrecedente();
  const IPtr<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire || !dictionnaire->EstCharge()) throw Exception(SInstallationIncorrecteModuleRessources);
}

}  // namespace

void InstallerVerificationDictionnaire() {
  const TypeVerificationInitialisation precedente = InstallerVerificationInitialisation(&VerifierDictionnaire);
  // A second installation gets this same check back as the previous one; storing it would make
  // VerifierDictionnaire call itself without end.
  if (precedente != &VerifierDictionnaire) g_verificationPrecedente = precedente;
}

}  // namespace orvane
