// The translation dictionary: every resource text's key with its text in
// each language of the language module, answering a load with the text of
// the calling thread's best language, French (12) being the fall-back.
// It is filled once from two sources: the "CHAINES" tables of the language
// module (one per language, in the module's order) and the program's
// catalogue of texts written at build time, which ties each key to its
// number and holds the compiled French text.
//
//   IPtr<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
//   if (d) texte = d->TraductionParCle(u"flux_texte_SErreurLectureFlux"_qs);
//
// The dictionary is created once, on the main thread, by the first
// GetDictionnaire there; before that (and on other threads) there is none
// and texts keep their compiled French. Texts load from any thread: once
// built, the dictionary's keys and numbers never change, so lookups take no
// lock; a personalisation (rare, under the dictionary's lock) publishes new
// texts beside the old ones, which a lookup running meanwhile may still read.
#pragma once

#include "application/langues/langues_preferees.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/module_ressources.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SInstallationIncorrecteModuleRessources,
                   "Installation incorrecte : impossible de charger le module de ressources.");
OV_TEXTE_RESSOURCE(SCleTraductionEnDoublon, "La clé de traduction %s est en doublon.");
OV_TEXTE_RESSOURCE(SRessourceTraductionEnDoublon, "La ressource %1:d du module %0:d est en doublon.");

inline constexpr uint16_t kLangueFrancais = 12;
// Keys of this kind never carry a number.
inline constexpr char16_t kMarqueSansNumero[] = u"_RS_SP_";

// Rewrites the texts of one language (see PersonnaliserTraductions).
class IPersonnalisationTraductions : public virtual IInterface {
 public:
  OV_INTERFACE(IPersonnalisationTraductions, IInterface, "{832A7D5A-FA3B-4306-850D-B9D14D3CD6CF}")
  virtual void Personnaliser(QString& chaine, uint16_t idLangue) = 0;
};

// The texts of one key in every language of the dictionary, in the order of
// its language list. GetTraduction may run on any thread at any time; the
// other members are for the dictionary's construction and, under its lock,
// its personalisation.
class TChaineMultilingue {
 public:
  explicit TChaineMultilingue(size_t nombreLangues);
  TChaineMultilingue(const TChaineMultilingue&) = delete;
  TChaineMultilingue& operator=(const TChaineMultilingue&) = delete;

  // The text for a thread whose preferred languages are preferees: with one
  // language its text unchanged; otherwise the first preferred language of
  // the list whose text is defined, else the default language's, with the
  // key's number in front when ajouterPrefixe.
  QString GetTraduction(const TypeLangues& langues, size_t indiceDefaut, bool ajouterPrefixe,
                        const TypeLangues& preferees) const;
  void SetTraductionDeLangue(size_t indice, const QString& texte);
  bool Definie(size_t indice) const { return FDefinies[indice]; }
  // Marks the key claimed by the catalogue; true when it already was.
  bool Referencer();
  // Lets the personalisation rewrite the language's text, always starting
  // from the text held before the first personalisation.
  void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation, size_t indice, uint16_t idLangue);

  QString FPrefixe;

 private:
  // The texts as lookups read them. A personalisation never changes them in
  // place: it publishes a new version; every version stays until the string
  // goes (personalisations are few), so that a reader never sees one freed.
  std::atomic<const std::vector<QString>*> FTraductions{nullptr};
  std::vector<std::unique_ptr<std::vector<QString>>> FVersions;
  std::vector<bool> FDefinies;
  std::vector<QString> FTraductionsInit;
  std::vector<bool> FPersonnalisees;
  bool FDejaReferencee = false;
};

class IDictionnaireTraductions : public virtual IInterface {
 public:
  OV_INTERFACE(IDictionnaireTraductions, IInterface, "{8710DF6A-0CB4-445A-847C-A89431F9DF88}")
  virtual TypeLangues Langues() = 0;
  // The languages in the order a lookup of the calling thread tries them.
  virtual TypeLangues LanguesEvaluees() = 0;
  // The text of a key (any letter case); empty for an unknown key.
  virtual QString TraductionParCle(const QString& cle) = 0;
  // The text of a (module, number) pair of a catalogue; empty when unknown.
  virtual QString TraductionParRessource(uintptr_t module, uintptr_t idRessource) = 0;
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation, uint16_t idLangue) = 0;
  // True when the dictionary holds keys and catalogue numbers.
  virtual bool EstCharge() = 0;
};

// What a dictionary is built from.
struct TypeSourcesDictionnaire {
  // The language module's resources; null for none (creation then fails).
  const plateforme::TypeModuleRessources* Module = nullptr;
  // The catalogues of texts, one per program module, its module number the position.
  std::vector<QString> Catalogues;
  // "-NumerosClesTraduction" was given.
  bool AjouterPrefixe = false;
};

class TDictionnaireTraductions : public TObjetInterfacable, public IDictionnaireTraductions {
 public:
  // Reads every "CHAINES" table and every catalogue. Raises
  // SInstallationIncorrecteModuleRessources without module,
  // SCleTraductionEnDoublon for a key claimed twice, and the entity
  // decoder's exception for a broken entity.
  explicit TDictionnaireTraductions(const TypeSourcesDictionnaire& sources);

  // Texts load on any thread, so references are taken, dropped and queried
  // on any thread: the dictionary keeps its own atomic count (RefCount reads
  // 0) and the last release frees it on the thread that drops it. Freeing it
  // by hand, or aggregating it, stays with its own thread. Never aggregated.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;
  void Free() override;

  TypeLangues Langues() override;
  TypeLangues LanguesEvaluees() override;
  QString TraductionParCle(const QString& cle) override;
  QString TraductionParRessource(uintptr_t module, uintptr_t idRessource) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation, uint16_t idLangue) override;
  bool EstCharge() override;

  // The text of a resource text of the program, or a null text when its key
  // is unknown (the compiled French then applies). One hash look-up by the
  // text's address once its key was found.
  QString TraductionDeTexte(const TexteRessource& texte);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TChaineMultilingue& Trouver(const QString& cle);
  void LireTableChaines(size_t indice, const QByteArray& octets);
  void AnalyserCatalogue(uintptr_t module, const QString& catalogue);
  QString Traduction(const TChaineMultilingue& chaine) const;

  // Taken by personalisations and by the texts' address cache; never by a
  // lookup by key or number.
  std::mutex FSectionCritique;
  std::shared_mutex FVerrouCache;
  TypeLangues FLangues;
  size_t FIndiceLangueParDefaut = 0;
  QHash<QString, std::shared_ptr<TChaineMultilingue>> FDictParCle;  // by the key in lower case
  QHash<QString, TChaineMultilingue*> FDictParCleTelleQuelle;       // by each spelling of the sources
  std::unordered_map<uint64_t, TChaineMultilingue*> FDictParModuleEtIdRessource;
  struct TexteConnu {
    const char* cle;
    TChaineMultilingue* chaine;
  };
  std::unordered_map<const TexteRessource*, TexteConnu> FDictParTexte;
  bool FAjouterPrefixe = false;
  std::atomic<int32_t> FReferences{0};
};

// One entry of a "CHAINES" table as the scanner reads it.
struct TypeEntreeChaines {
  QString Numero;
  QString Cle;
  QString Texte;
};
// The entries of a "CHAINES" table text, in order. Raises the entity
// decoder's exception for an entity without its ';'.
std::vector<TypeEntreeChaines> AnalyserTableChaines(const QString& table);

// One text of a catalogue as the reader reads it.
struct TypeEntreeCatalogue {
  QString Cle;
  uint32_t Numero = 0;
  QString Texte;
};
// The texts of a catalogue in the order of its '#define' lines; a key whose
// literal is missing reads with an empty text.
std::vector<TypeEntreeCatalogue> AnalyserCatalogueTextes(const QString& catalogue);

// Holds the process's dictionary.
class TSingletonDictionnaireTraductions : public TClasseNonInstanciable {
 public:
  // The dictionary, or none: before its creation on the main thread, during
  // it, on other threads before it, and for good after a failed creation.
  static IPtr<IDictionnaireTraductions> GetDictionnaire();
  // The catalogue of the program's texts (written at build time), read by the
  // next creation.
  static void SetCatalogueACharger(const QString& catalogue);
  // Releases the dictionary and the language change; the next call of
  // GetDictionnaire on the main thread creates it again.
  static void Finaliser();
};

// The resource-text hook: the dictionary's text of a resource text, or a
// null text (the compiled French) when there is no dictionary or no such key.
QString TraduireTexteRessource(const TexteRessource& texte);

// Installs the check that the application object runs when it initialises:
// without a loaded dictionary it raises SInstallationIncorrecteModuleRessources.
void InstallerVerificationDictionnaire();

}  // namespace orvane
