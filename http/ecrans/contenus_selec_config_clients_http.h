// The selection lists of the HTTP configuration dialog: the known proxies,
// the exceptions, the automatic configuration addresses, the results of a
// test and the proposals of a search, each a content of the pop-up
// selection form that reads its lines from the HTTP client configuration
// and writes every validation, addition, renaming and deletion back to it
// at once, as their model (http/modele_listes_config_clients_http.h) says;
// the testers behind the lists' "Tester" button; the form that can ask for
// a better configuration; the column of the credentials list.
//
//   if (TContenuSelecResultat::AfficherResultats(config, titre, resultats, kAvecColonneProxy | kAvecRecherche))
//     ...   // the user asked for a better configuration
//
// Texts are compared without case. Main thread only.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"
#include "http/modele_listes_config_clients_http.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/selection/contenu_selec.h"
#include "ui/selection/selection.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SBoutonTester, "Tester");
OV_TEXTE_RESSOURCE(SAjouterAdresseTest, "Ajouter une adresse de test");
OV_TEXTE_RESSOURCE(SChercherMeilleureConfiguration, "Chercher une meilleure configuration");
OV_TEXTE_RESSOURCE(STitreModificationsSuggerees, "Modifications suggérées");
OV_TEXTE_RESSOURCE(SServeursProxyAvecAuthentifiants, "Serveurs proxy avec authentifiants");
OV_TEXTE_RESSOURCE(SFichierTracesAutoProxy, "TracesAutoProxy.log");

// The options of the results list.
inline constexpr uint32_t kAvecColonneProxy = 1;  // the column "Serveur proxy utilisé"
inline constexpr uint32_t kAvecRecherche = 2;     // the button "Chercher une meilleure configuration"

// An indeterminate progress shown for the life of the object (the other
// windows blocked meanwhile).
class TProgressionAffichee {
 public:
  explicit TProgressionAffichee(const QString& titre = QString());
  ~TProgressionAffichee();
  TProgressionAffichee(const TProgressionAffichee&) = delete;
  TProgressionAffichee& operator=(const TProgressionAffichee&) = delete;

 private:
  IPtr<IProgression> FProgression;
};

// A button disabled while a wait it started runs, so that a second click
// cannot enter the wait again.
class TBoutonPendantAttente {
 public:
  explicit TBoutonPendantAttente(QWidget* bouton);
  ~TBoutonPendantAttente();
  TBoutonPendantAttente(const TBoutonPendantAttente&) = delete;
  TBoutonPendantAttente& operator=(const TBoutonPendantAttente&) = delete;

 private:
  QPointer<QWidget> FBouton;
};

// Shift and Ctrl held, and no other modifier.
bool MajEtCtrlSeulesEnfoncees();

// The common part of the editable lists, which copies their model: lines
// read from the configuration, an in-place edit of at most 200 characters
// over column 0 (a new line starts empty), one line deleted at a time when
// modifiable, the chosen lines stored on validation.
class TContenuSelecConfigHttp : public TContenuSelec {
 public:
  TContenuSelecConfigHttp(IConfigClientsHttp* config, TypeListeConfigHttp genre,
                          const TypeTabResultatsTestsConfigClientsHttp& resultats = {})
      : FModele(config, genre, resultats) {}

  bool Remplir(TListeSelec* liste, std::vector<int32_t>& lignesCochees, std::vector<int32_t>& lignesDecochees,
               int32_t& nbLignes, bool conserverSelection) override;
  bool Valider(TListeSelec* liste, const std::vector<int32_t>& lignesCochees,
               const std::vector<int32_t>& lignesDecochees) override;
  QString GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) override;
  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
  bool EstLectureSeule(TListeSelec* liste, int32_t colonne, int32_t ligne) override;
  bool Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) override;
  bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message) override;
  bool Supprimer(TListeSelec* liste, const std::vector<int32_t>& lignes) override;

  const TModeleListeConfigHttp& Modele() const { return FModele; }
  const QStringList& Lignes() const { return FModele.Lignes(); }
  // The lines' texts.
  QStringList TextesDe(const std::vector<int32_t>& lignes) const { return FModele.TextesDe(lignes); }

 protected:
  // An edit of an existing line asked: false to let it edit.
  virtual bool DetournerEdition(int32_t /*ligne*/) { return false; }

  TModeleListeConfigHttp FModele;
};

// The known proxies for HTTP or HTTPS: the empty entry (no proxy) first.
class TContenuSelecProxy : public TContenuSelecConfigHttp {
 public:
  TContenuSelecProxy(IConfigClientsHttp* config, IAttente* attente, bool https)
      : TContenuSelecConfigHttp(config, https ? lchProxiesHttps : lchProxiesHttp), FAttente(attente) {}
  IAttente* Attente() const { return FAttente.get(); }
  // Shows the list modally; true when a proxy was chosen.
  static bool Choisir(IConfigClientsHttp* config, IAttente* attente, bool https);

 private:
  IPtr<IAttente> FAttente;
};

// The known exceptions, those of the custom settings checked.
class TContenuSelecException : public TContenuSelecConfigHttp {
 public:
  explicit TContenuSelecException(IConfigClientsHttp* config) : TContenuSelecConfigHttp(config, lchExceptions) {}
  TypeEtatCoche GetEtatCocheInitial(TListeSelec* liste, int32_t ligne) override;
  static bool Choisir(IConfigClientsHttp* config);
};

// The known automatic configuration addresses; a typed address must be well formed.
class TContenuSelecUrlConfig : public TContenuSelecConfigHttp {
 public:
  TContenuSelecUrlConfig(IConfigClientsHttp* config, IAttente* attente)
      : TContenuSelecConfigHttp(config, lchUrlConfig), FAttente(attente) {}
  IAttente* Attente() const { return FAttente.get(); }
  static bool Choisir(IConfigClientsHttp* config, IAttente* attente);

 private:
  IPtr<IAttente> FAttente;
};

// The results of a test, one line per test address (the built-in one first).
class TContenuSelecResultat : public TContenuSelecConfigHttp {
 public:
  TContenuSelecResultat(IConfigClientsHttp* config, const TypeTabResultatsTestsConfigClientsHttp& resultats)
      : TContenuSelecConfigHttp(config, lchResultats, resultats) {}
  TGraphic* GetImage(TListeSelec* liste, int32_t colonne, int32_t ligne,
                     TypeOptionsAffichageImageCellule& options) override;
  // The result of the line's address; false when it has none.
  bool ResultatDeLigne(int32_t ligne, TypeResultatTestConfigClientsHttp& resultat) const {
    return FModele.ResultatDeLigne(ligne, resultat);
  }
  // Shows the results titled so; true only when the user closed the form
  // through "Chercher une meilleure configuration" (kAvecRecherche).
  static bool AfficherResultats(IConfigClientsHttp* config, const QString& titre,
                                const TypeTabResultatsTestsConfigClientsHttp& resultats, uint32_t options);

 protected:
  // With Shift and Ctrl: the line's auto-proxy traces opened instead.
  bool DetournerEdition(int32_t ligne) override;
};

// The proposals of a search, each line an HTML text; validating applies one.
class TContenuSelecProposition : public TContenuSelec {
 public:
  TContenuSelecProposition(IConfigClientsHttp* config, const TypeTabPropositionsModifConfigClientsHttp& propositions);
  bool Valider(TListeSelec* liste, const std::vector<int32_t>& lignesCochees,
               const std::vector<int32_t>& lignesDecochees) override;
  bool Remplir(TListeSelec* liste, std::vector<int32_t>& lignesCochees, std::vector<int32_t>& lignesDecochees,
               int32_t& nbLignes, bool conserverSelection) override;
  QString GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) override;
  bool GetOptionsAffichageCellule(TListeSelec* liste, int32_t colonne, int32_t ligne,
                                  TypeOptionsAffichageCellule& options) override;
  int32_t GetHauteurLigne(TListeSelec* liste, int32_t ligne) override;
  bool EstLectureSeule(TListeSelec*, int32_t, int32_t) override { return true; }
  static void AfficherPropositions(IConfigClientsHttp* config,
                                   const TypeTabPropositionsModifConfigClientsHttp& propositions);

 private:
  IPtr<IConfigClientsHttp> FConfig;
  TypeTabPropositionsModifConfigClientsHttp FPropositions;
  QStringList FTextes;
};

// The "Tester" button of a list: the chosen line tested under a progress
// indication, its results shown under the model's title; nothing unless
// exactly one line is chosen.
class TTesteurSelec {
 public:
  TTesteurSelec(IConfigClientsHttp* config, IAttente* attente, TOvSelec* selec, TContenuSelecConfigHttp* contenu)
      : FConfigHttp(config), FAttente(attente), FSelec(selec), FContenuSelec(contenu) {}
  virtual ~TTesteurSelec() = default;
  void Tester();

 protected:
  virtual TypeTabResultatsTestsConfigClientsHttp TesterLigne(const QString& texte) = 0;
  // The options of the results shown.
  virtual uint32_t OptionsResultats() { return 0; }

  IPtr<IConfigClientsHttp> FConfigHttp;
  IPtr<IAttente> FAttente;
  TOvSelec* FSelec;
  TContenuSelecConfigHttp* FContenuSelec;
};

// The proxy list's tester: the chosen proxy (the empty entry: direct access).
class TTesteurProxy : public TTesteurSelec {
 public:
  using TTesteurSelec::TTesteurSelec;

 protected:
  TypeTabResultatsTestsConfigClientsHttp TesterLigne(const QString& texte) override {
    return FConfigHttp->TesterProxy(texte, FAttente.get());
  }
};

// The address list's tester, the proxy used shown.
class TTesteurUrlConfig : public TTesteurSelec {
 public:
  using TTesteurSelec::TTesteurSelec;

 protected:
  TypeTabResultatsTestsConfigClientsHttp TesterLigne(const QString& texte) override {
    return FConfigHttp->TesterUrlConfigProxies(texte, FAttente.get());
  }
  uint32_t OptionsResultats() override { return kAvecColonneProxy; }
};

// The selection form of the results, which knows whether the user asked
// for a better configuration.
class TOvSelecAvecMeilleureConfiguration : public TOvSelec {
 public:
  using TOvSelec::TOvSelec;
  // The custom button "Chercher une meilleure configuration": sets the
  // flag and closes the form as validated.
  void AjouterBoutonRecherche();
  bool MeilleureConfigurationDemandee() const { return FMeilleureConfigurationDemandee; }

 private:
  bool FMeilleureConfigurationDemandee = false;
};

// The single column of the credentials list, titled "Serveurs proxy avec
// authentifiants": one proxy per row below the fixed title row.
class TInfoColProxyAvecAuth : public TOvInfoColonneLigne {
 public:
  void SetTabProxiesAvecInfoAuth(const QStringList& proxies) { FTabProxiesAvecInfoAuth = proxies; }
  // The proxy of a grid row; empty for a title row or beyond.
  QString GetProxyALaLigne(int32_t row) const;
  // The proxies of the selected rows, in ascending row order.
  QStringList GetProxiesSelectionnes() const;
  // The proxy of a line (0 first).
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;

 private:
  QStringList FTabProxiesAvecInfoAuth;
};

}  // namespace orvane
