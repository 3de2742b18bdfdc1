/*
 * Checks how journal events are rebuilt from the attributes of an "EVENT" element, which French
 * sentence each gives, and how they are written back. Element makes the input, Lire lets the
 * "metainfo" attribute choose the class and fill its fields, TexteEvenement forms the sentence,
 * and AttributsDe lists what was written. One table takes each class through a full round trip,
 * and a second one covers unusual, missing and unreadable values. Both depend on the declarations
 * made by SetUp, without which no name leads to a class.
 */
#include "update/evenements_maj.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using Attributs = std::vector<std::pair<QString, QString>>;

class EvenementsSvcMaj : public testing::Test {
 protected:
  // Finalising first clears the declarations of an earlier test; the formats and the events are
  // then declared again for this one.
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosFormats();
    DeclarerEvenementsSvcMaj();
    document_ = TDocumentDom::Creer();
  }
  void TearDown() override {
    // The document is let go before the finalisation, so that nothing in the fixture still holds
    // it by then.
    document_ = TDocumentDom();
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  // A new "EVENT" element of the document with these attributes.
  TNoeudDom Element(const QString& metainfo, const Attributs& attributs) {
    // The element belongs to the document but is not inserted in it; reading and writing work on
    // the element alone.
    TNoeudDom element = document_.createElement(u"EVENT"_qs);
    // A null name, as given by QString(), leaves the attribute out altogether. This serves both
    // for an element to be written into and for the case of an entry without a class.
    if (!metainfo.isNull()) VerifierDom(element.setAttribute(u"metainfo"_qs, metainfo));
    // Set in the order given, which the round trip later compares with the order of the attributes
    // written back.
    for (const auto& [nom, valeur] : attributs) VerifierDom(element.setAttribute(nom, valeur));
    return element;
  }

  // For entries expected to give an event. The test of a missing name calls DeserialiserDepuisXml
  // itself, because it expects a null result.
  static IPtr<IEvenementJournal> Lire(const TNoeudDom& element) {
    return As<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(element));
  }

  // The element's attributes, in order.
  static Attributs AttributsDe(const TNoeudDom& element) {
    // A vector of pairs rather than a map, so that a comparison also covers the order and not just
    // the names and values.
    Attributs attributs;
    const TAttributsDom carte = element.attributes();
    for (int32_t i = 0; i < carte.length(); ++i)
      attributs.emplace_back(carte.item(i).nodeName(), carte.item(i).nodeValue());
    return attributs;
  }

  // Makes the elements of a test; created anew by SetUp for each one.
  TDocumentDom document_;
};

// Every class in its declaration order: read from its attributes, its text;
// written back, the same attributes in the same order after "metainfo";
// read again, the same text.
TEST_F(EvenementsSvcMaj, AllerRetourDeChaqueClasse) {
  // Each text value repeats the name of its own attribute, so two fields exchanged by mistake show
  // up in the sentence. The rest of the value, «é» <&>, holds an accented letter and the
  // characters that XML has to escape. Numbers and booleans are in the form that the writing gives
  // back, "True" or plain decimal, because the attributes are compared as strings; other accepted
  // spellings are tried in LectureDesValeurs, which writes nothing.
  const struct {
    // In capitals, because the name is compared both with the one the class declares and with the
    // one written back. Reading alone also accepts mixed case.
    QString metainfo;
    // In the order in which the class writes them. The letter case of the names counts in the
    // comparison: most start with a small letter, but TEVENEMENTERREURTELEINA writes
    // "StringErreur" and "CheminExe".
    Attributs attributs;
    // Not every attribute reaches the sentence: the timeout of 60000 is written back but not
    // shown, and the restart event leaves out its message when the status is a failure with reason
    // 5. The order may differ too: TEVENEMENTTRACEINFO names the version first and gives the
    // product as the server's answer. A time is in minutes since midnight: 545 is 9 times 60 plus
    // 5, shown as 9:05.
    QString texte;
  } cas[] = {
      {u"TEVENEMENTNOUVELLEVERSION"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"version"_qs, u"version «é» <&>"_qs}},
       u"produit «é» <&> – La nouvelle version version «é» <&> est disponible."_qs},
      {u"TEVENEMENTSERVEUROCCUPE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire."_qs},
      {u"TEVENEMENTFININSTALLATION"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"chemin"_qs, u"chemin «é» <&>"_qs}},
       u"produit «é» <&> – Mise à jour réussie dans : chemin «é» <&>."_qs},
      {u"TEVENEMENTRELSERVNT"_qs,
       {{u"servNT"_qs, u"servNT «é» <&>"_qs},
        {u"message"_qs, u"message «é» <&>"_qs},
        {u"statut"_qs, u"SRSW_Echec"_qs},
        {u"raisonarret"_qs, u"5"_qs}},
       u"Relancement du service Windows servNT «é» <&> impossible (raison 5)"_qs},
      {u"TEVENEMENTSTOPNT"_qs,
       {{u"servNT"_qs, u"servNT «é» <&>"_qs}},
       u"Arrêt du service Windows : servNT «é» <&>."_qs},
      {u"TEVENEMENTECHECSERVICENT"_qs,
       {{u"servNT"_qs, u"servNT «é» <&>"_qs},
        {u"message"_qs, u"message «é» <&>"_qs},
        {u"statut"_qs, u"SEASW_Exception"_qs}},
       u"Echec de l'arrêt du service Windows servNT «é» <&> : message «é» <&>"_qs},
      {u"TEVENEMENTRELANPROC"_qs,
       {{u"processus"_qs, u"processus «é» <&>"_qs}},
       u"Relancement du processus processus «é» <&>."_qs},
      {u"TEVENEMENTPATHPROCESSUS"_qs,
       {{u"processus"_qs, u"processus «é» <&>"_qs}},
       u"processus «é» <&> – Impossible de faire un open process."_qs},
      {u"TEVENEMENTFICHIERNONSIGNE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> : Le fichier reçu n'est pas correctement signé."_qs},
      {u"TEVENEMENTINSTCHANG"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle."_qs},
      {u"TEVENEMENTKILLPROC"_qs,
       {{u"processus"_qs, u"processus «é» <&>"_qs}},
       u"processus «é» <&> – Arrêt du processus suite à un échec de fermeture."_qs},
      {u"TEVENEMENTECHECKILLPROC"_qs,
       {{u"processus"_qs, u"processus «é» <&>"_qs}, {u"exitCode"_qs, u"7"_qs}},
       u"processus «é» <&> – L'arrêt du processus a échoué : 7."_qs},
      {u"TEVENEMENTDEBUTINST"_qs,
       {{u"produitTelecharge"_qs, u"produitTelecharge «é» <&>"_qs},
        {u"cheminInstalle"_qs, u"cheminInstalle «é» <&>"_qs},
        {u"param"_qs, u"param «é» <&>"_qs}},
       u"produitTelecharge «é» <&> – Installation de la mise à jour dans : cheminInstalle «é» <&>."_qs},
      {u"TEVENEMENTARRETAPP"_qs,
       {{u"nomApplication"_qs, u"nomApplication «é» <&>"_qs}},
       u"nomApplication «é» <&> – Demande d'arrêt de l'application."_qs},
      {u"TEVENEMENTERRIMP"_qs,
       {{u"erreurProc"_qs, u"3000000000"_qs}},
       u"Erreur lors de l'installation : Erreur 3000000000."_qs},
      {u"TEVENEMENTERRPRE"_qs,
       {{u"stringErreur"_qs, u"stringErreur «é» <&>"_qs}},
       u"Erreur du programme d'installation : stringErreur «é» <&>."_qs},
      {u"TEVENEMENTTIMEOUT"_qs, {{u"timeOut"_qs, u"60000"_qs}}, u"L'installation a échoué : délai dépassé."_qs},
      {u"TEVENEMENTENREPROD"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Mise à jour automatique : premier référencement."_qs},
      {u"TEVENEMENTERRCONNEX"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Impossible de communiquer avec la mise à jour automatique."_qs},
      {u"TEVENEMENTERRNAMEDPIPEMESS"_qs,
       {{u"message"_qs, u"message «é» <&>"_qs}},
       u"Erreur de communication : message «é» <&>."_qs},
      {u"TEVENEMENTERRNAMEDPIPE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"processInfo"_qs, u"processInfo «é» <&>"_qs}},
       u"produit «é» <&> - processus : processInfo «é» <&>."_qs},
      {u"TEVENEMENTCHANGOPT"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs},
        {u"majAuto"_qs, u"True"_qs},
        {u"heureFixe"_qs, u"True"_qs},
        {u"horaire"_qs, u"545"_qs}},
       u"produit «é» <&> – Activation de la mise à jour silencieuse à 9:05."_qs},
      {u"TEVENEMENTMEILLVERS"_qs,
       {{u"version"_qs, u"version «é» <&>"_qs}, {u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Vérification de la version disponible : version version «é» <&>."_qs},
      {u"TEVENEMENTTRACEINFO"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"version"_qs, u"version «é» <&>"_qs}},
       u"Le produit version «é» <&> a interrogé le serveur de téléchargement. La réponse est : produit «é» <&>."_qs},
      {u"TEVENEMENTVERSIONEXACTE"_qs,
       {{u"version"_qs, u"version «é» <&>"_qs}, {u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – La version version «é» <&> a été trouvée."_qs},
      {u"TEVENEMENTFINTELE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Téléchargement de la mise à jour réussi."_qs},
      {u"TEVENEMENTDEBTEL"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"url"_qs, u"url «é» <&>"_qs}},
       u"produit «é» <&> – Démarrage du téléchargement de la mise à jour (url «é» <&>)."_qs},
      {u"TEVENEMENTCLEAN"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"Suppression de l'installation : produit «é» <&>."_qs},
      {u"TEVENEMENTERRTELE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"message"_qs, u"message «é» <&>"_qs}},
       u"produit «é» <&> – Echec du téléchargement de la mise à jour : message «é» <&>."_qs},
      {u"TEVENEMENTPERTINTER"_qs, {}, u"Pas de connexion internet."_qs},
      {u"TEVENEMENTERRHTTP"_qs,
       {{u"status"_qs, u"status «é» <&>"_qs}},
       u"Erreur Téléchargement. Erreur http status «é» <&>."_qs},
      {u"TEVENEMENTERRCONNECWINHTTP"_qs,
       {{u"codeErreur"_qs, u"-12"_qs}},
       u"Connexion internet impossible. Erreur http -12."_qs},
      {u"TEVENEMENTERRCONNECWINHTTPV2"_qs,
       {{u"messageerreurhttp"_qs, u"messageerreurhttp «é» <&>"_qs}},
       u"Connexion internet impossible. Erreur http \"messageerreurhttp «é» <&>\""_qs},
      {u"TEVENEMENTERRSOAPSERVEUR"_qs,
       {{u"message"_qs, u"message «é» <&>"_qs}, {u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Erreur SOAP : message «é» <&>."_qs},
      {u"TEVENEMENTINTEROK"_qs, {}, u"Connexion internet établie."_qs},
      {u"TEVENEMENTCHANGPROX"_qs, {}, u"Modification des paramètres de proxy http."_qs},
      {u"TEVENEMENTDEMARRAGE"_qs, {}, u"Démarrage de Mise à jour automatique."_qs},
      {u"TEVENEMENTENRENOUVINSTPROD"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Mise à jour automatique : nouveau référencement."_qs},
      {u"TEVENEMENTENREMAJPROD"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}},
       u"produit «é» <&> – Mise à jour automatique : mise à jour du référencement."_qs},
      {u"TEVENEMENTEFFACTELE"_qs,
       {{u"chemin"_qs, u"chemin «é» <&>"_qs}},
       u"Le fichier d'installation suivant a été supprimé : chemin «é» <&>."_qs},
      {u"TEVENEMENTFERMETURE"_qs, {}, u"Fermeture du service de mise à jour."_qs},
      {u"TEVENEMENTDEMINST"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"chemin"_qs, u"chemin «é» <&>"_qs}},
       u"produit «é» <&> – Demande d'installation via le produit chemin «é» <&>."_qs},
      {u"TEVENEMENTDEMINSTREENTRANTE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"chemin"_qs, u"chemin «é» <&>"_qs}},
       u"produit «é» <&> – Annulation demande d'installation via le produit chemin «é» <&> (installation déjà en cours)."_qs},
      {u"TEVENEMENTDOSSIERINACCESSIBLE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"dossier"_qs, u"dossier «é» <&>"_qs}},
       u"Le produit produit «é» <&> ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans le dossier dossier «é» <&>."_qs},
      {u"TEVENEMENTREFUSARRET"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs},
        {u"message"_qs, u"message «é» <&>"_qs},
        {u"chemin"_qs, u"chemin «é» <&>"_qs}},
       u"produit «é» <&> - Refus d'installation pour raisons produits : message «é» <&> dans le chemin chemin «é» <&>"_qs},
      {u"TEVENEMENTERREURTELEINA"_qs,
       {{u"StringErreur"_qs, u"StringErreur «é» <&>"_qs}, {u"CheminExe"_qs, u"CheminExe «é» <&>"_qs}},
       u"Erreur inattendue lors du téléchargement de CheminExe «é» <&>. Message d'erreur : StringErreur «é» <&>"_qs},
      {u"TEVENEMENTERRINSTCREATPROC"_qs,
       {{u"cardinalErreur"_qs, u"5"_qs}},
       u"Erreur lors de la création du processus de l'installation : 5."_qs},
      {u"TEVENEMENTTYPEMIMEINVALID"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs},
        {u"typeMime"_qs, u"typeMime «é» <&>"_qs},
        {u"message"_qs, u"message «é» <&>"_qs}},
       u"produit «é» <&> – Type MIME Invalide : typeMime «é» <&>  - Contenu de la réponse : message «é» <&>"_qs},
      {u"TEVENEMENTTELECHARGEMENTLANGUE"_qs,
       {{u"natureevenement"_qs, u"1"_qs},
        {u"codehttp"_qs, u"404"_qs},
        {u"chaineerreur"_qs, u"chaineerreur «é» <&>"_qs},
        {u"url"_qs, u"url «é» <&>"_qs},
        {u"fichier"_qs, u"fichier «é» <&>"_qs}},
       u"Echec téléchargement de url «é» <&>. Message d'erreur : chaineerreur «é» <&> (code 404)"_qs},
      {u"TEVENEMENTPLACEDISPONIBLEINSUFFISANTE"_qs,
       {{u"produit"_qs, u"produit «é» <&>"_qs}, {u"placelibre"_qs, u"120"_qs}, {u"lecteur"_qs, u"lecteur «é» <&>"_qs}},
       u"produit «é» <&> : Téléchargement annulé - La place disponible sur le lecteur lecteur «é» <&> est insuffisante (120 Mo restant)"_qs},
      {u"TEVENEMENTRANGEABSENT"_qs, {}, u"Téléchargement par range impossible, le header Content-Range est absent"_qs},
      {u"TEVENEMENTUTILISATIONCACHETELECHARGEMENT"_qs,
       {{u"exeinstallation"_qs, u"exeinstallation «é» <&>"_qs},
        {u"erreur"_qs, u"erreur «é» <&>"_qs},
        {u"etape"_qs, u"3"_qs}},
       u"Echec étape 3 utilisation du cache téléchargement de exeinstallation «é» <&> (erreur «é» <&>)"_qs},
      {u"TEVENEMENTINSTALLATIONMAJEURE"_qs,
       {{u"produitmajeur"_qs, u"produitmajeur «é» <&>"_qs},
        {u"erreur"_qs, u"erreur «é» <&>"_qs},
        {u"chemininstall"_qs, u"chemininstall «é» <&>"_qs}},
       u"Echec installation produitmajeur «é» <&> (erreur «é» <&>)"_qs},
  };
  // A guard on the size of the table: a row added or removed has to be matched here.
  ASSERT_EQ(std::size(cas), 53u);
  for (const auto& c : cas) {
    // The class name identifies the failing row, as these rows have no name of their own.
    SCOPED_TRACE(c.metainfo.toStdString());
    const IPtr<IEvenementJournal> lu = Lire(Element(c.metainfo, c.attributs));
    // Stops the test here, since the lines below use the event.
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->TexteEvenement(), c.texte);
    // The class is checked as well as the text, as two classes could give similar sentences.
    EXPECT_EQ(lu->GetMetaInfoClasse()->GetNom(), c.metainfo);

    // The target starts with no attribute at all, so "metainfo" can only come from the writing.
    const TNoeudDom ecrit = Element(QString(), {});
    TFSSerialisationXml::SerialiserDansXml(ecrit, lu.get());
    Attributs attendus = c.attributs;
    // The writing puts the class name first; the row's own attributes follow in their order.
    attendus.insert(attendus.begin(), {u"metainfo"_qs, c.metainfo});
    // An attribute missing, added, moved or written in another form fails here, even where the
    // sentence would not show it.
    EXPECT_EQ(AttributsDe(ecrit), attendus);
    // The second reading relies on the class name that the writing itself produced.
    EXPECT_EQ(Lire(ecrit)->TexteEvenement(), c.texte);
  }
}

// Reading an entry: the text, or nullopt when the reading raises.
TEST_F(EvenementsSvcMaj, LectureDesValeurs) {
  // Expected for both spellings of the same class name, in capitals and in mixed case: the lookup
  // ignores the case.
  const QString pertInter = u"Pas de connexion internet."_qs;
  // The reason is shown only for the status SRSW_Echec and when it is not 0. With 0 the sentence
  // says that the reason is unknown, and with SRSW_Exception the message takes its place even
  // though the reason is 5.
  const QString relance = u"Relancement du service Windows Spouleur impossible (raison 5)"_qs;
  // The rows probe each kind of value at its limits. For unsigned numbers, 3000000000 is accepted
  // although it exceeds the signed range, while 4294967296, one past the largest 32-bit value, and
  // -1 are refused. For signed numbers, -12 is accepted and 2147483648, one past the largest, is
  // refused, as is an empty value.
  const struct {
    // Names the row in the trace of a failure.
    const char* nom;
    // Statuses belong to their class: SRSW_Echec means a failure for TEvenementRelServNT but is
    // unknown to TEvenementEchecServiceNT, which expects names starting with SEASW_ and gives an
    // empty text here.
    QString metainfo;
    // What a missing attribute does depends on its field. A missing text reads as empty, hence
    // "Arrêt du service Windows : ." with nothing before the full stop. A missing boolean, or a
    // missing erreurProc, makes the reading raise. The exit code is tolerant: missing or
    // unreadable, as with "abc", it becomes 0. Booleans accept "True" in any of the cases tried,
    // as well as "1" and "-2", but not "oui".
    Attributs attributs;
    // An empty text and nullopt are different results. An unknown status or nature still gives an
    // event, whose text is empty; a value that cannot be converted gives no event. Some texts
    // depend on which attributes are present: for a major installation an error wins over a path,
    // a path alone means success, and neither means a mere request. Times keep two digits for the
    // minutes only: 549 gives 9:09 and 1430 gives 23:50.
    std::optional<QString> texte;
  } cas[] = {
      {"nom en majuscules", u"TEVENEMENTPERTINTER"_qs, {}, pertInter},
      {"nom en casse mêlée", u"TEvenementPertInter"_qs, {}, pertInter},
      {"texte absent : vide", u"TEvenementStopNT"_qs, {}, u"Arrêt du service Windows : ."_qs},
      {"relance réussie",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs},
        {u"message"_qs, u"m"_qs},
        {u"statut"_qs, u"SRSW_Succes"_qs},
        {u"raisonarret"_qs, u"0"_qs}},
       u"Relancement du service Windows Spouleur : Opération effectuée avec succès"_qs},
      {"relance en échec sans raison",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs},
        {u"message"_qs, u"m"_qs},
        {u"statut"_qs, u"SRSW_Echec"_qs},
        {u"raisonarret"_qs, u"0"_qs}},
       u"Echec du relancement du service Windows Spouleur (raison inconnue)"_qs},
      {"relance en échec avec raison",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs},
        {u"message"_qs, u"m"_qs},
        {u"statut"_qs, u"SRSW_Echec"_qs},
        {u"raisonarret"_qs, u"5"_qs}},
       relance},
      {"relance en exception : le message",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs},
        {u"message"_qs, u"accès refusé"_qs},
        {u"statut"_qs, u"SRSW_Exception"_qs},
        {u"raisonarret"_qs, u"5"_qs}},
       u"Echec du relancement du service Windows Spouleur (accès refusé)"_qs},
      {"relance longue",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs}, {u"statut"_qs, u"SRSW_DemarrageLongEnCours"_qs}, {u"raisonarret"_qs, u"0"_qs}},
       u"Relancement du service Windows Spouleur : L'opération tarde à être effectuée."_qs},
      {"statut inconnu : texte vide",
       u"TEvenementRelServNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs}, {u"statut"_qs, u"XYZ"_qs}, {u"raisonarret"_qs, u"5"_qs}},
       QString()},
      {"statut absent : texte vide", u"TEvenementRelServNT"_qs, {{u"raisonarret"_qs, u"5"_qs}}, QString()},
      {"raison hors bornes",
       u"TEvenementRelServNT"_qs,
       {{u"statut"_qs, u"SRSW_Echec"_qs}, {u"raisonarret"_qs, u"4294967296"_qs}},
       std::nullopt},
      {"raison négative",
       u"TEvenementRelServNT"_qs,
       {{u"statut"_qs, u"SRSW_Echec"_qs}, {u"raisonarret"_qs, u"-1"_qs}},
       std::nullopt},
      {"arrêt en échec",
       u"TEvenementEchecServiceNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs}, {u"statut"_qs, u"SEASW_Echec"_qs}},
       u"Echec de l'arrêt du service Windows Spouleur : raison inconnue"_qs},
      {"arrêt long",
       u"TEvenementEchecServiceNT"_qs,
       {{u"servNT"_qs, u"Spouleur"_qs}, {u"message"_qs, u"m"_qs}, {u"statut"_qs, u"SEASW_ArretLongEnCours"_qs}},
       u"Echec de l'arrêt du service Windows Spouleur : L'opération tarde à être effectuée."_qs},
      {"arrêt de statut inconnu", u"TEvenementEchecServiceNT"_qs, {{u"statut"_qs, u"SRSW_Echec"_qs}}, QString()},
      {"heure fixe 9:05",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"True"_qs},
        {u"heureFixe"_qs, u"true"_qs},
        {u"horaire"_qs, u"545"_qs}},
       u"P – Activation de la mise à jour silencieuse à 9:05."_qs},
      {"heure fixe 9:09",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs}, {u"majAuto"_qs, u"TRUE"_qs}, {u"heureFixe"_qs, u"1"_qs}, {u"horaire"_qs, u"549"_qs}},
       u"P – Activation de la mise à jour silencieuse à 9:09."_qs},
      {"heure fixe 23:50",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"-2"_qs},
        {u"heureFixe"_qs, u"True"_qs},
        {u"horaire"_qs, u"1430"_qs}},
       u"P – Activation de la mise à jour silencieuse à 23:50."_qs},
      {"sans heure fixe",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"True"_qs},
        {u"heureFixe"_qs, u"False"_qs},
        {u"horaire"_qs, u"545"_qs}},
       u"P – Activation de la mise à jour automatique."_qs},
      {"désactivée, quoi que dise l'heure fixe",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"false"_qs},
        {u"heureFixe"_qs, u"True"_qs},
        {u"horaire"_qs, u"0"_qs}},
       u"P – Désactivation de la mise à jour automatique."_qs},
      {"booléen qui n'en est pas un",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"oui"_qs},
        {u"heureFixe"_qs, u"True"_qs},
        {u"horaire"_qs, u"545"_qs}},
       std::nullopt},
      {"booléen absent", u"TEvenementChangOpt"_qs, {{u"produit"_qs, u"P"_qs}}, std::nullopt},
      {"horaire illisible",
       u"TEvenementChangOpt"_qs,
       {{u"produit"_qs, u"P"_qs},
        {u"majAuto"_qs, u"True"_qs},
        {u"heureFixe"_qs, u"True"_qs},
        {u"horaire"_qs, u"9h05"_qs}},
       std::nullopt},
      {"uint32 au-delà de 2^31",
       u"TEvenementErrImp"_qs,
       {{u"erreurProc"_qs, u"3000000000"_qs}},
       u"Erreur lors de l'installation : Erreur 3000000000."_qs},
      {"uint32 absent", u"TEvenementErrImp"_qs, {}, std::nullopt},
      {"exitCode illisible : 0",
       u"TEvenementEchecKillProc"_qs,
       {{u"processus"_qs, u"a.exe"_qs}, {u"exitCode"_qs, u"abc"_qs}},
       u"a.exe – L'arrêt du processus a échoué : 0."_qs},
      {"exitCode absent : 0",
       u"TEvenementEchecKillProc"_qs,
       {{u"processus"_qs, u"a.exe"_qs}},
       u"a.exe – L'arrêt du processus a échoué : 0."_qs},
      {"int32 négatif",
       u"TEvenementErrConnecWinHttp"_qs,
       {{u"codeErreur"_qs, u"-12"_qs}},
       u"Connexion internet impossible. Erreur http -12."_qs},
      {"int32 hors bornes", u"TEvenementErrConnecWinHttp"_qs, {{u"codeErreur"_qs, u"2147483648"_qs}}, std::nullopt},
      {"int32 vide", u"TEvenementErrConnecWinHttp"_qs, {{u"codeErreur"_qs, QString()}}, std::nullopt},
      {"version puis produit",
       u"TEvenementTraceInfo"_qs,
       {{u"produit"_qs, u"A"_qs}, {u"version"_qs, u"B"_qs}},
       u"Le produit B a interrogé le serveur de téléchargement. La réponse est : A."_qs},
      {"langue : nature inconnue",
       u"TEvenementTelechargementLangue"_qs,
       {{u"natureevenement"_qs, u"3"_qs}, {u"url"_qs, u"u"_qs}},
       QString()},
      {"langue : réussite",
       u"TEvenementTelechargementLangue"_qs,
       {{u"natureevenement"_qs, u"0"_qs}, {u"url"_qs, u"u"_qs}, {u"fichier"_qs, u"f"_qs}},
       u"Téléchargement réussi de u vers f"_qs},
      {"langue : échec sans code",
       u"TEvenementTelechargementLangue"_qs,
       {{u"natureevenement"_qs, u"1"_qs}, {u"chaineerreur"_qs, u"e"_qs}, {u"url"_qs, u"u"_qs}},
       u"Echec téléchargement de u. Message d'erreur : e"_qs},
      {"langue : erreur inattendue",
       u"TEvenementTelechargementLangue"_qs,
       {{u"natureevenement"_qs, u"2"_qs}, {u"chaineerreur"_qs, u"e"_qs}},
       u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : e"_qs},
      {"cache réussi",
       u"TEvenementUtilisationCacheTelechargement"_qs,
       {{u"exeinstallation"_qs, u"x.exe"_qs}, {u"etape"_qs, u"2"_qs}},
       u"Réussite utilisation du cache téléchargement de x.exe"_qs},
      {"majeure : succès",
       u"TEvenementInstallationMajeure"_qs,
       {{u"produitmajeur"_qs, u"P"_qs}, {u"chemininstall"_qs, u"C"_qs}},
       u"Succès installation de P (C)"_qs},
      {"majeure : demande",
       u"TEvenementInstallationMajeure"_qs,
       {{u"produitmajeur"_qs, u"P"_qs}},
       u"Demande d'installation de la nouvelle version majeure P"_qs},
      {"majeure : l'échec avant le chemin",
       u"TEvenementInstallationMajeure"_qs,
       {{u"produitmajeur"_qs, u"P"_qs}, {u"erreur"_qs, u"E"_qs}, {u"chemininstall"_qs, u"C"_qs}},
       u"Echec installation P (E)"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Built outside the expectations, so that a failure in making the element cannot pass for the
    // expected failure of the reading.
    const TNoeudDom element = Element(c.metainfo, c.attributs);
    // Tests whether a text is expected at all; an expected empty text still goes through this
    // branch.
    if (c.texte) {
      // A null QString equals an empty one, so the rows expecting QString() accept either.
      EXPECT_EQ(Lire(element)->TexteEvenement(), *c.texte);
    } else {
      // The conversion fails while the event is being read, before any text is asked for, and with
      // this precise class of exception.
      EXPECT_THROW(Lire(element), EConvertError);
    }
  }
}

// The class of an unknown or missing name is not built.
TEST_F(EvenementsSvcMaj, NomsSansEvenement) {
  // Without "metainfo" there is no class to look for: the result is null and nothing is raised,
  // whatever the other attributes hold.
  EXPECT_EQ(TFSSerialisationXml::DeserialiserDepuisXml(Element(QString(), {{u"produit"_qs, u"P"_qs}})), nullptr);
  // A name that is present but not declared is an error, so a caller has to handle both outcomes.
  EXPECT_THROW(Lire(Element(u"TEVENEMENTINCONNU"_qs, {})), Exception);
}

// Built with its code, the failed connection shows it; written and read,
// the code comes back.
TEST_F(EvenementsSvcMaj, ConnexionConstruiteAvecSonCode) {
  // A negative code, so that the sign has to survive in the sentence as well as in the attribute.
  const IPtr<IEvenementJournal> evenement = Creer<TEvenementErrConnecWinHttp>(-12);
  // The same sentence as the tables expect for an event read with codeErreur at -12, so the two
  // ways of making it agree.
  EXPECT_EQ(evenement->TexteEvenement(), u"Connexion internet impossible. Erreur http -12."_qs);
  // Left without a class name, which the writing has to supply.
  const TNoeudDom element = Element(QString(), {});
  TFSSerialisationXml::SerialiserDansXml(element, evenement.get());
  // Compared whole: the class name in capitals, then the code in decimal with its sign, and
  // nothing else.
  EXPECT_EQ(AttributsDe(element),
            (Attributs{{u"metainfo"_qs, u"TEVENEMENTERRCONNECWINHTTP"_qs}, {u"codeErreur"_qs, u"-12"_qs}}));
}

}  // namespace
}  // namespace orvane
