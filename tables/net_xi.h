// TNetXi: the stream form of one client-server article table, and the
// table's persistence front. Written, it is a small header (the last
// identifier issued, the number of records) and one record per article, each
// opened by a 32-bit marker ("ArTi": a row follows, "AnEc": the article was
// not written) that lets the reader detect a shifted stream. Rows are
// written by the table's field serialiser, enciphered with the base's cipher
// when asked. Errors of single records are collected, so that one bad
// article does not stop a table; a wrong marker, a non-empty target or a
// failing stream end the reading at once (EExceptionLectureFichier).
//
//   netXi->Serialiser(formateur, TFSTout::Classe());     // every article, in identifier order
//   netXi->SetEnvoiPartiel(true);
//   netXi->EnsembleEnvoiPartiel().Add(ident);            // or only these identifiers
//   autre->Deserialiser(formateur, TFSTout::Classe());   // into an empty table
//
// The row-level persistence (PersisterCreation...) and the field serialiser
// belong to the persistence layer of a concrete base. Used by the thread
// that owns its table.
#pragma once

#include "foundation/containers/ensemble.h"
#include "tables/base_xi.h"
#include "tables/net_donnee.h"
#include "tables/resultats_base.h"
#include "tables/xi_client_serveur.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

class TNetXi;

OV_TEXTE_RESSOURCE(SErreurNombreArticlesEcrits, "Erreur nombre articles écrits");
OV_TEXTE_RESSOURCE(SErreurEcritureDonneesTable, "Erreur écriture données de la table %s");
OV_TEXTE_RESSOURCE(SArticleLocalPour, "Article local pour ");
OV_TEXTE_RESSOURCE(SExceptionEgal, "Exception = ");
OV_TEXTE_RESSOURCE(SDemandeEcritureArticleInexistant, "Demande écriture article inexistant");
OV_TEXTE_RESSOURCE(SLectureTableContenantArticles, "Lecture table contenant des articles");
OV_TEXTE_RESSOURCE(SNombreArticlesIncorrect, "Nombre d'articles incorrect : %d");
OV_TEXTE_RESSOURCE(SLireDonneeErreurChargement, "LireDonnee %s : Erreur chargement");
OV_TEXTE_RESSOURCE(SErreurs, "Erreurs");
OV_TEXTE_RESSOURCE(SErreurConvertisseursPostTable, "Erreur convertisseurs PostTable %s");
OV_TEXTE_RESSOURCE(SArticleNonEcrit, "%s - Article non écrit");
OV_TEXTE_RESSOURCE(SCanaryArticleNonVerifie, "%s - Canary article non vérifié (décalage ?)");
OV_TEXTE_RESSOURCE(SLireArticleIdentZero, "LireArticle %s : Ident = 0");
OV_TEXTE_RESSOURCE(SLireArticleErreurConvertion, "LireArticle %s : Erreur de convertion");
OV_TEXTE_RESSOURCE(SLireArticleErreurCreation, "LireArticle %s : Erreur de création - %s");
OV_TEXTE_RESSOURCE(SExceptionActionPostLecture, "Exception TActionPostLectureArticle.DoExecuter");
OV_TEXTE_RESSOURCE(SArticleInexistantNetXi, "Article inexistant %s (%s)");

// The record markers, little-endian "ArTi" and "AnEc".
inline constexpr uint32_t cMarqueurArticle = 0x69547241;
inline constexpr uint32_t cMarqueurArticleNonEcrit = 0x63456e41;
// Read record errors kept under the content's error, at most.
inline constexpr int32_t cMaxErreursArticles = 1000;

// Answered by the errors of a row read that drop its record silently (no
// error, no article); no operations.
class IErreurArticleIgnore : public virtual IInterface {
 public:
  OV_INTERFACE(IErreurArticleIgnore, IInterface, "{4400596D-8305-4A5E-9609-E67E28546F7B}")
};

// Told of each record written or read.
class ITraceurArticlesXi : public virtual IInterface {
 public:
  OV_INTERFACE(ITraceurArticlesXi, IInterface, "{7C2A9E14-3B6F-4D80-A5C7-E19F0482B3D6}")
  virtual void ArticleNonEcrit(TNetXi* netXi, Cardinal numero) = 0;
  // A record between those stream positions: its identifier, rank and the count.
  virtual void ArticleTraite(TNetXi* netXi, int64_t positionDebut, int64_t positionFin, Cardinal ident, int32_t rang,
                             int32_t nombre) = 0;
};

// Registered in a base's interface registry: told of the articles asked for
// writing that do not exist.
class ITraceurArticleNonEcrit : public virtual IInterface {
 public:
  OV_INTERFACE(ITraceurArticleNonEcrit, IInterface, "{E5B07D38-1C94-4A2F-86D1-3F9A2C6E40B7}")
  virtual void ArticleNonEcrit(TCustomXi* table, Cardinal numero) = 0;
};

// Told after every successful creation, modification or deletion.
class INotificationModificationXi : public virtual IInterface {
 public:
  OV_INTERFACE(INotificationModificationXi, IInterface, "{4A8D1F60-9E27-4B35-BC0E-72D5F18A936C}")
  virtual void TableModifiee(TNetXi* netXi) = 0;
};

// Converts a table after it was read.
class IConvertisseurPostTable : public virtual IInterface {
 public:
  OV_INTERFACE(IConvertisseurPostTable, IInterface, "{B19E6C27-48F3-4D5A-9072-C8E3A1F5D40E}")
  virtual IPtr<IErreur> Convertir(TNetXi* netXi) = 0;
};

// A base's post-table converters by table name.
using TDictionnaireConvertisseurs = QHash<QString, QList<IPtr<IConvertisseurPostTable>>>;

// An action run on every article read (while active).
class TActionPostLectureArticle : public TObject {
 public:
  explicit TActionPostLectureArticle(TBaseXi* baseXi) : FBaseXi(baseXi) {}

  // Before each record: inactive.
  virtual void Init() { FActif = false; }
  virtual IPtr<IErreur> Executer(Cardinal numeroArticle) = 0;
  // Nothing while inactive; else Executer, an exception becoming the error
  // "Exception TActionPostLectureArticle.DoExecuter" followed by its message.
  IPtr<IErreur> DoExecuter(Cardinal numeroArticle);

  bool FActif = false;
  TBaseXi* FBaseXi;
};

class TNetXi : public TCustomNetTable, public virtual IPersistanceXi {
  OV_CLASSE_SERIALISABLE(TNetXi, TCustomNetTable, "TNETXI")
  // Becomes the table's persistence front unless the owner's IInfosNetBase
  // says otherwise.
  TNetXi(bool liberationAuto, TObject* owner, TBaseXi* base, TXiClientServeur_* table, const QString& nom,
         INotificationModificationXi* notificateur, const TypeVersion& version, int32_t tailleLigne, bool option,
         const TypeInfosArticle& infosArticle);
  // Clears the table's persistence front when it is this one; frees the actions.
  ~TNetXi() override;

  // --- Partial sending ---
  // Switching it on or off empties the set.
  void EnvoiPartielActive() override { FEnsembleEnvoiPartiel.Clear(); }
  void EnvoiPartielDesactive() override { FEnsembleEnvoiPartiel.Clear(); }
  // The identifiers to send in partial mode.
  TypeEnsemble<Cardinal>& EnsembleEnvoiPartiel() { return FEnsembleEnvoiPartiel; }

  // --- Phases ---
  // The last identifier and the count: in partial mode the identifiers of
  // the set that still designate an article; 0 and 0 without a table.
  IPtr<IErreur> EcrireEntete(IFormatter* formateur) override;
  IPtr<IErreur> EcrireContenu(IFormatter* formateur) override;
  IPtr<IErreur> LireEntete(IFormatter* formateur) override;
  IPtr<IErreur> LireContenu(IFormatter* formateur) override;
  // The base's step after reading, then the converters of the table.
  IPtr<IErreur> ControlePostLecture(IFormatter* formateur) override;

  int32_t NombreArticles() override { return TCustomXi::NombreArticles(FTable); }
  // The wrapped table's class name.
  QString NomAffichage() const override { return FTable ? FTable->ClassName() : QString(); }

  // --- IPersistanceXi ---
  // Raises the EResultat of a TResultatBaseCreationImpossible (detail: the
  // refusing hook) when the table refuses.
  Cardinal CreerArticle(void* ligne) override;
  // Raises that of a TResultatBaseModificationImpossible.
  void ModifierArticle(Cardinal numero, void* ligne) override;
  // Raises that of a TResultatBaseSuppressionImpossible.
  void SupprimerArticles(std::span<const Cardinal> numeros) override;
  QString NomTable() override { return FNom; }

  // --- Hooks and persistence of the concrete base ---
  virtual void AvantCreation(void* /*ligne*/) {}
  virtual void ApresCreation(Cardinal /*numero*/) {}
  virtual void AvantModification(Cardinal /*numero*/, void* /*ligne*/) {}
  virtual void ApresModification(Cardinal /*numero*/) {}
  virtual void AvantSuppression(std::span<const Cardinal> /*numeros*/) {}
  virtual void ApresSuppression(std::span<const Cardinal> /*numeros*/) {}
  virtual void LireLigne(IFormatter* formateur) { LireLigneSerialisee(formateur); }
  virtual void EcrireLigne(IFormatter* formateur) { EcrireLigneSerialisee(formateur); }
  virtual void PersisterCreation(Cardinal numero) = 0;
  virtual void PersisterModification(Cardinal numero) = 0;
  virtual void PersisterSuppression(std::span<const Cardinal> numeros) = 0;
  // "Article inexistant <name> (<class name>)".
  virtual QString TexteArticleInexistant() const;

  TXiClientServeur_* Table() const { return FTable; }
  TBaseXi* Base() const { return FBase; }
  int32_t NombreArticlesEntete() const { return FNombreArticlesEntete; }
  int32_t ArticlesParBloc() const { return FArticlesParBloc; }
  bool Option() const { return FOption; }
  void SetTraceur(ITraceurArticlesXi* traceur) { FTraceur = traceur; }
  void SetConvertisseurs(const TDictionnaireConvertisseurs* convertisseurs) { FConvertisseurs = convertisseurs; }
  // Adds an action (owned).
  void AjouterActionPostLecture(TActionPostLectureArticle* action) { FActionsPostLecture.push_back(action); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IErreur> EcrireEnregistrement(IFormatter* formateur, Cardinal numero, int32_t rang);
  // Reads one record through the row buffer contenu, value-initialised
  // again when it returns.
  IPtr<IErreur> LireEnregistrement(IFormatter* formateur, int32_t rang, void* contenu);
  // Deciphers ahead the enciphered rows of at most nombre records that the
  // formatter's memory stream holds next; the records so covered, 0 when
  // none can be.
  int32_t AnticiperEnregistrements(IFormatter* formateur, int32_t nombre);
  IPtr<IErreur> TraiterLigneLue(void* contenu, int32_t rang, int64_t positionDebut, int64_t positionFin);
  // The stream's position, for the tracer (0 without one).
  int64_t Position(IFormatter* formateur) const;
  // The result raised by a persistence operation.
  [[noreturn]] void Refuser(TResultatBaseOperationTable* resultat);

  TypeEnsemble<Cardinal> FEnsembleEnvoiPartiel;
  IPtr<ITraceurArticlesXi> FTraceur;
  int32_t FNombreArticlesEntete = 0;
  TXiClientServeur_* FTable;
  TBaseXi* FBase;
  IPtr<INotificationModificationXi> FNotificateur;
  const TDictionnaireConvertisseurs* FConvertisseurs = nullptr;
  std::vector<TActionPostLectureArticle*> FActionsPostLecture;
  int32_t FArticlesParBloc;
  bool FOption;
};

}  // namespace orvane
