{
  "format": 1,
  "name": "Form1",
  "caption": "Form1",
  "left": 0.0,
  "top": 0.0,
  "width": 6000.0,
  "height": 4500.0,
  "controls": [
    {
      "class": "MemoBox",
      "name": "m1",
      "left": 0.0,
      "top": 0.0,
      "width": 3000.0,
      "height": 1200.0,
      "properties": {
        "ScrollBars": 2,
        "DefaultValue": "first\r\nsecond"
      }
    }
  ]
}
