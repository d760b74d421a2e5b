// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON texts of tst_customers_fields.

namespace fixtures {

const char *pageItems()
{
    return R"("items":[{"id":"a","name":"Work","attribute_type":"Tag","entry_type":1,"entry_status":"Active"}])";
}

const char *pageInDataData()
{
    return R"({"data":{"data":{%1,"pagination":{"total":11,"totalPages":2}}}})";
}

const char *pageInData()
{
    return R"({"data":{%1,"pagination":{"total":21,"total_pages":3}}})";
}

const char *pageInBody()
{
    return R"({%1})";
}

const char *definitionsWithAlternatives()
{
    return R"([ {"id":"b","field_label":"Second","field_type":"select","sort_order":2, "options":["Plain", {"label":"Old","value":"old","color":"#ff0000","is_active":false}]}, {"id":"a","label":"First","field_type":"text","is_required":"true","sort_order":1, "entry_status":1}])";
}

const char *valuesWithIdSpellings()
{
    return R"({"items":[ {"field_definition_id":"d1","value":"x"},{"field_id":"d2","value":3}, {"definition_id":"d3","value":true},{"value":"no id"},{"field_id":"d4","value":null}]})";
}

const char *ticketWithFieldId()
{
    return R"({"id":"t","custom_field_values":[ {"field_id":"d2","value":"v","display_color":"#123456"}]})";
}

const char *storedSelectDefinition()
{
    return R"({"id":"f","name":"tier", "label":"Tier","field_type":"select","placeholder":"Pick", "options":[{"label":"Gold Plus","value":"gold","color":"#ffd700","is_active":false}]})";
}

const char *expectedWriteBody()
{
    return R"({"name":"tier","label":"Tier","field_type":"select", "placeholder":"Pick","is_required":false,"entity_type":"contact","options":[ {"label":"Gold Plus","value":"gold","color":"#ffd700","is_active":false}, {"label":"New  Tier","value":"new_tier","color":"#000000","is_active":true}]})";
}

const char *formDefinitions()
{
    return R"([ {"id":"a","label":"A","field_type":"text","default_value":"hello"}, {"id":"b","label":"B","field_type":"select","options":[ {"label":"X","value":"x"},{"label":"Y","value":"y","is_active":false}]}])";
}

} // namespace fixtures
