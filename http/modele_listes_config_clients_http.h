// What the selection lists of the HTTP configuration show and change,
// without their widgets: for each list its lines read from the
// configuration, the texts of its cells and column titles, the images of
// the results, the line chosen or checked at first, the lines that can be
// edited, the check of a typed text with its message, what a validation,
// an addition, a renaming or a deletion writes to the configuration, and
// the title of a line's test; the HTML text of a proposal. The lists'
// contents only copy these into their grids.
//
//   TModeleListeConfigHttp modele(config, lchUrlConfig);
//   QString erreur;
//   if (!modele.Saisir(-1, u"pas une adresse"_qs, erreur))
//     AfficherMessage(erreur);  // "\"pas une adresse\" n'est pas une adresse bien formée."
//
// Texts are compared without case. One thread at a time.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SPasDeServeurProxy, "(pas de serveur proxy)");
OV_TEXTE_RESSOURCE(SAucunServeur, "(aucun serveur)");
OV_TEXTE_RESSOURCE(SAdresseMalFormee, "\"%s\" n'est pas une adresse bien formée.");
OV_TEXTE_RESSOURCE(STitreServeursProxy, "Serveurs proxy");
OV_TEXTE_RESSOURCE(STitreServeursAccesDirect, "Serveurs en accès direct");
OV_TEXTE_RESSOURCE(STitreAdressesConfigAuto, "Adresses de configuration automatique");
OV_TEXTE_RESSOURCE(STestServeurProxy, "Test du serveur proxy %s");
OV_TEXTE_RESSOURCE(STestSansServeurProxy, "Test sans passer par un serveur proxy");
OV_TEXTE_RESSOURCE(STestAdresseConfigAuto, "Test de l'adresse de configuration automatique %s");
OV_TEXTE_RESSOURCE(SColonneAdresseTest, "Adresse de test");
OV_TEXTE_RESSOURCE(SColonneResultat, "Résultat");
OV_TEXTE_RESSOURCE(SColonneDetail, "Détail");
OV_TEXTE_RESSOURCE(SColonneServeurProxyUtilise, "Serveur proxy utilisé");
OV_TEXTE_RESSOURCE(SConfigSysteme, "Utiliser les paramètres de proxy par défaut du système");
OV_TEXTE_RESSOURCE(SConfigOrvane, "Utiliser des paramètres personnalisés");
OV_TEXTE_RESSOURCE(SConfigUrl, "Utiliser une adresse de configuration automatique (peut être lent)");
OV_TEXTE_RESSOURCE(SConfigWpad, "Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)");
OV_TEXTE_RESSOURCE(SPourConnexionsHttp, "Pour les connexions HTTP :");
OV_TEXTE_RESSOURCE(SPourConnexionsHttps, "Pour les connexions HTTPS :");

// The editable lists.
enum TypeListeConfigHttp : uint8_t {
  lchProxiesHttp,   // the known proxies, the empty entry (no proxy) first; validated as the custom HTTP proxy
  lchProxiesHttps,  // the same, validated as the custom HTTPS proxy
  lchExceptions,    // the known exceptions, those of the custom settings checked
  lchUrlConfig,     // the known automatic configuration addresses
  lchResultats,     // the test addresses (the built-in one first) beside a test's results
};

// The text trimmed of blanks and control characters at both ends.
QString NettoyerSaisie(const QString& texte);

// The HTML text of a proposal of a search.
QString TexteProposition(const TypePropositionModifConfigClientsHttp& proposition);

// One list over the configuration; its lines are read at construction and
// by Relire, a line being an index in Lignes().
class TModeleListeConfigHttp {
 public:
  // resultats: the results shown beside the test addresses (lchResultats).
  TModeleListeConfigHttp(IConfigClientsHttp* config, TypeListeConfigHttp genre,
                         const TypeTabResultatsTestsConfigClientsHttp& resultats = {});

  TypeListeConfigHttp Genre() const { return FGenre; }
  void Relire();
  // The lines as stored (the empty entry of the proxies included).
  const QStringList& Lignes() const { return FLignes; }
  // The texts of the lines, those out of the list left out.
  QStringList TextesDe(const std::vector<int32_t>& lignes) const;

  // A cell's text: the line, then for the results its state, detail and proxy used.
  QString Texte(int32_t colonne, int32_t ligne) const;
  QString Titre(int32_t colonne) const;
  // The cached image of a result's state (column 1); empty without result.
  QString Image(int32_t colonne, int32_t ligne) const;
  // The result of the line's address; false when it has none.
  bool ResultatDeLigne(int32_t ligne, TypeResultatTestConfigClientsHttp& resultat) const;
  // The title of the results of testing a line's text.
  QString TitreTest(const QString& texte) const;

  // The line chosen at first (-1: none): the current proxy (else the
  // empty entry) or automatic configuration address.
  int32_t LigneCourante() const;
  // The line is one of the custom exceptions.
  bool CocheeAuDepart(int32_t ligne) const;
  // The line can be edited and deleted; majEtCtrl (Shift and Ctrl alone
  // held) unlocks every test address.
  bool Modifiable(int32_t ligne, bool majEtCtrl) const;

  // The message refusing a trimmed typed text; empty when it is accepted.
  QString ErreurSaisie(const QString& texte) const;
  // The text typed over a line (out of the list: a new line; an existing
  // one was found Modifiable before the edit), trimmed, checked and
  // stored; false when it is blank or refused, erreur then giving the
  // message of a refusal.
  bool Saisir(int32_t ligne, const QString& saisie, QString& erreur);
  // One modifiable line can be deleted, message then its text.
  bool PeutSupprimer(const std::vector<int32_t>& lignes, bool majEtCtrl, QString& message) const;
  // The lines removed from the configuration; false when none was in the list.
  bool Supprimer(const std::vector<int32_t>& lignes);
  // The lines chosen when the list is validated, stored: the first as the
  // proxy or address, all as the custom exceptions.
  void Valider(const std::vector<int32_t>& lignes);

 private:
  bool DansLaListe(int32_t ligne) const { return ligne >= 0 && ligne < FLignes.size(); }
  bool EstProxy() const { return FGenre == lchProxiesHttp || FGenre == lchProxiesHttps; }

  IPtr<IConfigClientsHttp> FConfig;
  TypeListeConfigHttp FGenre;
  QStringList FLignes;
  // The proxy or address chosen, and then typed.
  QString FCourant;
  QStringList FExceptionsCourantes;
  TypeTabResultatsTestsConfigClientsHttp FResultats;
  TypeTabStrEtatsTestsConfigClientsHttp FTextesEtats;
};

}  // namespace orvane
