// The console side of the automatic exports of one served base, for one
// export genre (2 towards the school's digital workspace, 10 to 13 the
// transfer to Brelcam, installed or hosted), made by the banner's export
// commands through the registry's maker (TExportAutomatiseAS under
// IExportAutomatiseAS). Every operation asks the server's automatic tasks
// service (IServiceASParametresTacheAuto) anew; writing operations turn a
// failed call into false, reading ones pass the failure on.
//
//   IPtr<IExportVelmoVersENT_Kel> e(Creer<TInfosExportVelmoVersENTAS>(serveur, TypeExportGenre::Brelcam));
//   TypeDeclencheurTacheAuto d = e->LireDeclencheurClientServeur(e->GetNumeroEtablissementPrincipal());
//
// Main thread only.
#pragma once

#include "contrats/parametres_tache_auto_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/export_automatise.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IGUIChoixRepertoire;

OV_TEXTE_RESSOURCE(SParametresExportIndisponibles,
                   "Les paramètres de cet export ne sont pas disponibles dans cette console.");
OV_TEXTE_RESSOURCE(STitreExportVersENT, "Export automatisé vers l'ENT");
OV_TEXTE_RESSOURCE(STitreTransfertVersBrelcam, "Transfert automatisé vers Brelcam");
OV_TEXTE_RESSOURCE(STitreExportAutresVersionsBrelcam, "Export automatisé vers les autres versions de Brelcam");

// The subject under which the Brelcam transfer's trigger and settings are kept.
inline constexpr char16_t kSujetClientServeur[] = u"ClientServeur";

// The export settings of a served base as the export frames read and change them.
class IExportVelmoVersENT : public virtual IInterface {
 public:
  OV_INTERFACE(IExportVelmoVersENT, IInterface, "{87C0EE0D-8381-4062-833E-C6B57DF58A4B}")
  virtual TypeDeclencheurTacheAuto LireDeclencheur(uint32_t etablissement, const QString& sujet) = 0;
  virtual bool ModifierDeclencheur(uint32_t etablissement, const QString& sujet,
                                   const TypeDeclencheurTacheAuto& declencheur) = 0;
  virtual TypeExportationNewPourENT LireExportation(uint32_t etablissement, const QString& partenaire) = 0;
  virtual bool ModifierExportation(uint32_t etablissement, const TypeExportationNewPourENT& exportation) = 0;
  virtual uint32_t GetNumeroEtablissementPrincipal() = 0;
  virtual std::vector<uint32_t> LireListeNumerosEtablissements() = 0;
  virtual QString LireNomEtablissement(uint32_t etablissement) = 0;
  // 0: the server's product is the timetable product; 1: another.
  virtual uint8_t GetModeProduit() = 0;
  virtual bool AvecDeclenchementSurFermetureOuEnregistrement() = 0;
  virtual bool RNEEtablissementPrincipalRenseigne() = 0;
  virtual bool ActivationExportPossible(QString& titre, QString& message) = 0;
  virtual TypeErreurExportENT LireInformationSocle(const QString& socleENT, bool automatique,
                                                   TypeInformationsSocleENT& infos, QString& message) = 0;
  virtual IPtr<IGUIChoixRepertoire> GetChoixRepertoire() = 0;
  virtual bool EstUneBaseClient() = 0;
  virtual bool PermetVelmoALaSemaine(const QString& socleENT) = 0;
};

class IExportVelmoVersENT_Kel : public virtual IExportVelmoVersENT {
 public:
  OV_INTERFACE(IExportVelmoVersENT_Kel, IExportVelmoVersENT, "{6C966230-581A-402A-A9D6-20BAEF71E83A}")
  virtual QString GetSujet() = 0;
  virtual TypeDeclencheurTacheAuto LireDeclencheurClientServeur(uint32_t etablissement) = 0;
  virtual bool ModifierDeclencheurClientServeur(uint32_t etablissement,
                                                const TypeDeclencheurTacheAuto& declencheur) = 0;
  virtual TypeExportationNewPourENT LireExportationClientServeur(uint32_t etablissement) = 0;
  virtual bool ModifierExportationClientServeur(uint32_t etablissement,
                                                const TypeExportationNewPourENT& exportation) = 0;
  // The hosting number (genres 12, 13) or the folder (10, 11) of the
  // establishment, kept in the record of genre 10 (or 11 for 11 and 13).
  virtual bool ModifierHebergementOuChemin(uint32_t etablissement, TypeExportGenre genre, const QString& valeur) = 0;
  virtual QString LireHebergementOuChemin(uint32_t etablissement, TypeExportGenre genre) = 0;
  virtual QString LireSocleENTActif(TypeExportTache typeTache) = 0;
  virtual bool TousEtabsEnsembles(TypeExportGenre genre) = 0;
  virtual QStringList LireListeSoclesENT() = 0;
};

class TInfosExportVelmoVersENTAS : public TObjetInterfacable, public IExportVelmoVersENT_Kel {
 public:
  // Over the server (not owned) for that genre: reads the base's
  // information once; raises when the server does not offer the service
  // or the read fails.
  TInfosExportVelmoVersENTAS(TGestionServeurAdministre* serveur, TypeExportGenre genre);

  TypeDeclencheurTacheAuto LireDeclencheur(uint32_t etablissement, const QString& sujet) override;
  bool ModifierDeclencheur(uint32_t etablissement, const QString& sujet,
                           const TypeDeclencheurTacheAuto& declencheur) override;
  TypeExportationNewPourENT LireExportation(uint32_t etablissement, const QString& partenaire) override;
  bool ModifierExportation(uint32_t etablissement, const TypeExportationNewPourENT& exportation) override;
  uint32_t GetNumeroEtablissementPrincipal() override { return FInfosBase.NumeroEtablissementPrincipal; }
  std::vector<uint32_t> LireListeNumerosEtablissements() override;
  QString LireNomEtablissement(uint32_t etablissement) override;
  uint8_t GetModeProduit() override { return FModeProduit; }
  bool AvecDeclenchementSurFermetureOuEnregistrement() override { return false; }
  bool RNEEtablissementPrincipalRenseigne() override { return !FInfosBase.RNEEtablissementPrincipal.isEmpty(); }
  bool ActivationExportPossible(QString& titre, QString& message) override;
  TypeErreurExportENT LireInformationSocle(const QString& socleENT, bool automatique, TypeInformationsSocleENT& infos,
                                           QString& message) override;
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override;
  bool EstUneBaseClient() override;
  bool PermetVelmoALaSemaine(const QString&) override { return false; }

  QString GetSujet() override { return QString::fromUtf16(kSujetClientServeur); }
  TypeDeclencheurTacheAuto LireDeclencheurClientServeur(uint32_t etablissement) override;
  bool ModifierDeclencheurClientServeur(uint32_t etablissement, const TypeDeclencheurTacheAuto& declencheur) override;
  TypeExportationNewPourENT LireExportationClientServeur(uint32_t etablissement) override;
  bool ModifierExportationClientServeur(uint32_t etablissement, const TypeExportationNewPourENT& exportation) override;
  bool ModifierHebergementOuChemin(uint32_t etablissement, TypeExportGenre genreParam, const QString& valeur) override;
  QString LireHebergementOuChemin(uint32_t etablissement, TypeExportGenre genre) override;
  QString LireSocleENTActif(TypeExportTache typeTache) override;
  bool TousEtabsEnsembles(TypeExportGenre genre) override;
  QStringList LireListeSoclesENT() override;

  // Shows the export settings of that genre.
  void ConfigurationExport(TypeExportGenre genre);

  TGestionServeurAdministre* Serveur() const { return FServeur; }
  TypeExportGenre Genre() const { return FGenre; }
  const TypeInfosBasePourExportAuto& InfosBase() const { return FInfosBase; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IServiceASParametresTacheAuto> Service() const;
  // Reads the record of (établissement, genre, partner), puts the settings
  // in and writes it back; false when the write fails.
  bool EcrireExportation(uint32_t etablissement, const QString& partenaire, const TypeExportationNewPourENT& e);

  TGestionServeurAdministre* FServeur;
  TypeExportGenre FGenre;
  TypeInfosBasePourExportAuto FInfosBase;
  uint8_t FModeProduit = 0;
};

// The maker that the console registers under IExportAutomatiseAS.
class TExportAutomatiseAS : public TObjetInterfacable, public IExportAutomatiseAS {
 public:
  // Shows the export's settings, of the genre the state was made for.
  using TAfficheurExport = std::function<void(TInfosExportVelmoVersENTAS* infos)>;
  // Without a displayer, every genre says its settings are not available.
  explicit TExportAutomatiseAS(TAfficheurExport afficherExport = {})
      : TObjetInterfacable(true), FAfficherExport(std::move(afficherExport)) {}
  void ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TAfficheurExport FAfficherExport;
};

}  // namespace orvane
