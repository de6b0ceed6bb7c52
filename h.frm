{
  "format": 1,
  "name": "F",
  "caption": "F",
  "left": 0.0,
  "top": 0.0,
  "width": 6000.0,
  "height": 4500.0,
  "controls": [
    {
      "class": "ShadowedLine",
      "name": "v",
      "left": 0.0,
      "top": 0.0,
      "width": 25.0,
      "height": 900.0,
      "properties": {}
    }
  ]
}
