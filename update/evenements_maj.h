// The events of the local update service's journal: each entry of the
// journal carries one of these objects, written as the attributes of the
// entry's element (TFSSerialisationXml, "metainfo" naming the class in upper
// case) and read back by the journal view, which shows TexteEvenement.
//
//   TEvenementErrConnecWinHttp evenement(12029);
//   evenement.TexteEvenement();   // "Connexion internet impossible. Erreur http 12029."
//
// Attribute texts: a text as it is (missing: empty); an int32 or uint32 in
// decimal, any other text raising EConvertError (uint32 "exitCode" reads any
// unreadable text as 0); a Boolean "True" or "False" in any letter case or a
// number (0 false), else EConvertError; an enumeration by the name of its
// value, an unknown or missing name giving a value outside it, whose text is
// empty. Each object frees itself with its last reference. Main thread only.
#pragma once

#include "application/evenements/evenement_journal.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The outcome of a restart of a system service.
enum TypeStatutRelancementServiceWindows : int32_t {
  SRSW_Succes,
  SRSW_Echec,
  SRSW_Exception,
  SRSW_DemarrageLongEnCours,
};

// What every event class declares: its serialisable identity, the element's
// attributes written and read in one order, and its text.
#define OV_EVENEMENT_SVC_MAJ(Classe, nomDeFil)                                                      \
  OV_CLASSE_SERIALISABLE(Classe, ::orvane::TObjetSerialisable, nomDeFil)                            \
  explicit Classe(bool liberationAuto = true) : ::orvane::TObjetSerialisable(liberationAuto) {}     \
  ::orvane::IPtr<::orvane::IMetaInfoClasse> GetMetaInfoClasse() override {                          \
    return ::orvane::TObjetSerialisable::GetMetaInfoClasse();                                       \
  }                                                                                                 \
  void SerialiserDansNoeud(const ::orvane::TNoeudDom& element) override;                            \
  void DeserialiserDepuisNoeud(const ::orvane::TNoeudDom& element) override;                        \
  QString TexteEvenement() override;                                                                \
                                                                                                    \
 protected:                                                                                         \
  bool GetInterface(const ::orvane::TGUID& iid, void** objet) override {                            \
    return ::orvane::RepondreInterfaces<::orvane::IEvenementJournal, ::orvane::IFSSerialisableXml>( \
               static_cast<::orvane::IEvenementJournal*>(this), iid, objet) ||                      \
           ::orvane::TObjetSerialisable::GetInterface(iid, objet);                                  \
  }                                                                                                 \
                                                                                                    \
 public:

// The events, in the order in which they are declared. Each field holds the
// attribute of its name without the F (letter case aside); the fields come
// in the order in which they are written and read.

class TEvenementNouvelleVersion : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementNouvelleVersion, "TEVENEMENTNOUVELLEVERSION")
  QString FProduit;
  QString FVersion;
};

class TEvenementServeurOccupe : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementServeurOccupe, "TEVENEMENTSERVEUROCCUPE")
  QString FProduit;
};

class TEvenementFinInstallation : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementFinInstallation, "TEVENEMENTFININSTALLATION")
  QString FProduit;
  QString FChemin;
};

class TEvenementRelServNT : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementRelServNT, "TEVENEMENTRELSERVNT")
  QString FServNT;
  QString FMessage;
  TypeStatutRelancementServiceWindows FStatut = SRSW_Succes;
  uint32_t FRaisonArret = 0;  // 0: unknown
};

class TEvenementStopNT : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementStopNT, "TEVENEMENTSTOPNT")
  QString FServNT;
};

class TEvenementEchecServiceNT : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEchecServiceNT, "TEVENEMENTECHECSERVICENT")
  QString FServNT;
  QString FMessage;
  // The outcome of a failed stop of a system service.
  enum TypeStatutEchecArretServiceWindows : int32_t { SEASW_Echec, SEASW_Exception, SEASW_ArretLongEnCours };

  TypeStatutEchecArretServiceWindows FStatut = SEASW_Echec;
};

class TEvenementRelanProc : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementRelanProc, "TEVENEMENTRELANPROC")
  QString FProcessus;
};

class TEvenementPathProcessus : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementPathProcessus, "TEVENEMENTPATHPROCESSUS")
  QString FProcessus;
};

class TEvenementFichierNonSigne : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementFichierNonSigne, "TEVENEMENTFICHIERNONSIGNE")
  QString FProduit;
};

class TEvenementInstChang : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementInstChang, "TEVENEMENTINSTCHANG")
  QString FProduit;
};

class TEvenementKillProc : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementKillProc, "TEVENEMENTKILLPROC")
  QString FProcessus;
};

class TEvenementEchecKillProc : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEchecKillProc, "TEVENEMENTECHECKILLPROC")
  QString FProcessus;
  uint32_t FExitCode = 0;
};

class TEvenementDebutInst : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDebutInst, "TEVENEMENTDEBUTINST")
  QString FProduitTelecharge;
  QString FCheminInstalle;
  QString FParam;
};

class TEvenementArretApp : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementArretApp, "TEVENEMENTARRETAPP")
  QString FNomApplication;
};

class TEvenementErrImp : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrImp, "TEVENEMENTERRIMP")
  uint32_t FErreurProc = 0;
};

class TEvenementErrPre : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrPre, "TEVENEMENTERRPRE")
  QString FStringErreur;
};

class TEvenementTimeOut : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementTimeOut, "TEVENEMENTTIMEOUT")
  uint32_t FTimeOut = 0;
};

class TEvenementEnreProd : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEnreProd, "TEVENEMENTENREPROD")
  QString FProduit;
};

class TEvenementErrConnex : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrConnex, "TEVENEMENTERRCONNEX")
  QString FProduit;
};

class TEvenementErrNamedPipeMess : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrNamedPipeMess, "TEVENEMENTERRNAMEDPIPEMESS")
  QString FMessage;
};

class TEvenementErrNamedPipe : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrNamedPipe, "TEVENEMENTERRNAMEDPIPE")
  QString FProduit;
  QString FProcessInfo;
};

class TEvenementChangOpt : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementChangOpt, "TEVENEMENTCHANGOPT")
  QString FProduit;
  bool FMajAuto = false;
  bool FHeureFixe = false;  // silent update at a fixed time
  uint32_t FHoraire = 0;    // minutes after midnight
};

class TEvenementMeillVers : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementMeillVers, "TEVENEMENTMEILLVERS")
  QString FVersion;
  QString FProduit;
};

class TEvenementTraceInfo : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementTraceInfo, "TEVENEMENTTRACEINFO")
  QString FProduit;
  QString FVersion;
};

class TEvenementVersionExacte : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementVersionExacte, "TEVENEMENTVERSIONEXACTE")
  QString FVersion;
  QString FProduit;
};

class TEvenementFinTele : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementFinTele, "TEVENEMENTFINTELE")
  QString FProduit;
};

class TEvenementDebTel : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDebTel, "TEVENEMENTDEBTEL")
  QString FProduit;
  QString FUrl;
};

class TEvenementClean : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementClean, "TEVENEMENTCLEAN")
  QString FProduit;
};

class TEvenementErrTele : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrTele, "TEVENEMENTERRTELE")
  QString FProduit;
  QString FMessage;
};

class TEvenementPertInter : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementPertInter, "TEVENEMENTPERTINTER")
};

class TEvenementErrHttp : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrHttp, "TEVENEMENTERRHTTP")
  QString FStatus;
};

class TEvenementErrConnecWinHttp : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrConnecWinHttp, "TEVENEMENTERRCONNECWINHTTP")
  explicit TEvenementErrConnecWinHttp(int32_t codeErreur) : TObjetSerialisable(true), FCodeErreur(codeErreur) {}
  int32_t FCodeErreur = 0;
};

class TEvenementErrConnecWinHttpV2 : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrConnecWinHttpV2, "TEVENEMENTERRCONNECWINHTTPV2")
  QString FMessageErreurHttp;
};

class TEvenementErrSoapServeur : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrSoapServeur, "TEVENEMENTERRSOAPSERVEUR")
  QString FMessage;
  QString FProduit;
};

class TEvenementInterOK : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementInterOK, "TEVENEMENTINTEROK")
};

class TEvenementChangProx : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementChangProx, "TEVENEMENTCHANGPROX")
};

class TEvenementDemarrage : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDemarrage, "TEVENEMENTDEMARRAGE")
};

class TEvenementEnreNouvInstProd : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEnreNouvInstProd, "TEVENEMENTENRENOUVINSTPROD")
  QString FProduit;
};

class TEvenementEnreMajProd : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEnreMajProd, "TEVENEMENTENREMAJPROD")
  QString FProduit;
};

class TEvenementEffacTele : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementEffacTele, "TEVENEMENTEFFACTELE")
  QString FChemin;
};

class TEvenementFermeture : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementFermeture, "TEVENEMENTFERMETURE")
};

class TEvenementDemInst : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDemInst, "TEVENEMENTDEMINST")
  QString FProduit;
  QString FChemin;
};

class TEvenementDemInstReEntrante : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDemInstReEntrante, "TEVENEMENTDEMINSTREENTRANTE")
  QString FProduit;
  QString FChemin;
};

class TEvenementDossierInaccessible : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementDossierInaccessible, "TEVENEMENTDOSSIERINACCESSIBLE")
  QString FProduit;
  QString FDossier;
};

class TEvenementRefusArret : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementRefusArret, "TEVENEMENTREFUSARRET")
  QString FProduit;
  QString FMessage;
  QString FChemin;
};

class TEvenementErreurTeleIna : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErreurTeleIna, "TEVENEMENTERREURTELEINA")
  QString FStringErreur;
  QString FCheminExe;
};

class TEvenementErrInstCreatProc : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementErrInstCreatProc, "TEVENEMENTERRINSTCREATPROC")
  uint32_t FCardinalErreur = 0;
};

class TEvenementTypeMimeInvalid : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementTypeMimeInvalid, "TEVENEMENTTYPEMIMEINVALID")
  QString FProduit;
  QString FTypeMime;
  QString FMessage;
};

class TEvenementTelechargementLangue : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementTelechargementLangue, "TEVENEMENTTELECHARGEMENTLANGUE")
  int32_t FNatureEvenement = 0;  // 0 downloaded, 1 failed, 2 unexpected error
  QString FCodeHttp;
  QString FChaineErreur;
  QString FUrl;
  QString FFichier;
};

class TEvenementPlaceDisponibleInsuffisante : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementPlaceDisponibleInsuffisante, "TEVENEMENTPLACEDISPONIBLEINSUFFISANTE")
  QString FProduit;
  int32_t FPlaceLibre = 0;  // megabytes left
  QString FLecteur;
};

class TEvenementRangeAbsent : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementRangeAbsent, "TEVENEMENTRANGEABSENT")
};

class TEvenementUtilisationCacheTelechargement : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementUtilisationCacheTelechargement, "TEVENEMENTUTILISATIONCACHETELECHARGEMENT")
  QString FExeInstallation;
  QString FErreur;
  int32_t FEtape = 0;  // the step of the download cache that failed
};

class TEvenementInstallationMajeure : public TObjetSerialisable, public IEvenementJournal {
  OV_EVENEMENT_SVC_MAJ(TEvenementInstallationMajeure, "TEVENEMENTINSTALLATIONMAJEURE")
  QString FProduitMajeur;
  QString FErreur;
  QString FCheminInstall;
};

// Declares the 53 event classes to the catalogue, in the order above (after
// the update errors, DeclarerErreursSvcMaj), so that entries can be read back.
void DeclarerEvenementsSvcMaj();

}  // namespace orvane
